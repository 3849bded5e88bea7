// The title both of the program's main windows carry.
#pragma once

inline constexpr char kWindowTitle[] = "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)";
