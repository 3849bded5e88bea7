// The application's three dialog templates (about box, main dialog,
// generation choice) as data for the platform's template registry.
#pragma once

#include "platform/dialog/dialog_template.h"

user::DialogTemplate AboutBoxTemplate();
user::DialogTemplate MainDialogTemplate();
user::DialogTemplate GenerationTemplate();

// Registers the three under IDD_ABOUTBOX, IDD_FIELDBUS_DIALOG and
// IDD_GENERATION. Called at start; static initialisers in a static library
// would be dropped by the linker. Calling it again replaces them with the same.
void RegisterAppTemplates();
