// The texts of the cards' option lists per firmware generation, and the
// node address ranges; device/card_fields.h puts them together per field.
// In every list the index of an entry is the register value; texts equal in
// two lists are one constant.
#pragma once

#include "platform/base/wintypes.h"

// A node address is checked against an inclusive range, so both bounds are themselves addresses.
constexpr int PROFIBUS_ADDRESS_MIN = 1;
constexpr int PROFIBUS_ADDRESS_MAX = 128;
constexpr int DEVICENET_ADDRESS_MIN = 0;
// DeviceNet node addresses are six bits wide, so 0 to 63 is the whole range. Zero is a real
// address here and cannot stand for "not set".
constexpr int DEVICENET_ADDRESS_MAX = 63;

namespace option_text {

// The number in angle brackets is text for the reader and is one higher than the register value:
// "<1>" stands at index 0.
inline constexpr char CONTROL_COMMAND[] = "<1> Control command (16 bytes)";
inline constexpr char REAL_TIME_MEASURES[] = "<2> Real time measures (32 bytes)";

// Same sizes as PROFIBUS_STANDARD but another number, because this choice is third in the legacy
// list and fifth in the current one.
inline constexpr char PROFIBUS_STANDARD_LEGACY[] = "<3> Results and Parameters standard (32 bytes+64 words)";
inline constexpr char PROFIBUS_FIFO[] = "<3> Results fifo (32 bytes+16 words)";
inline constexpr char PROFIBUS_LITE[] = "<4> Results and Parameters lite(32 bytes+32 words)";
inline constexpr char PROFIBUS_STANDARD[] = "<5> Results and Parameters standard (32 bytes+64 words)";

// Lines are parted by CR LF, the line break a Windows edit control expects, with none after the
// last line.
inline constexpr char MODULES_16_BYTES[] =
    "Module 1:   16 Bytes Input  CON\r\n"
    "Module 2:   16 Bytes Output CON";
inline constexpr char MODULES_32_BYTES[] =
    "Module 1:   32 Bytes Input  CON\r\n"
    "Module 2:   32 Bytes Output CON";
inline constexpr char MODULES_32_BYTES_16_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\n"
    "Module 2:   16 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\n"
    "Module 4:   16 Words Output CON";
inline constexpr char MODULES_32_BYTES_32_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\n"
    "Module 2:   32 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\n"
    "Module 4:   32 Words Output CON";
// A word is two bytes, so each direction carries 32 + 2 * 64 = 160 bytes.
inline constexpr char MODULES_32_BYTES_64_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\n"
    "Module 2:   64 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\n"
    "Module 4:   64 Words Output CON";

inline constexpr char DEVICENET_FIFO[] = "<3> Results Fifo Access (64 bytes)";
// Register value 3 means 255 bytes in the legacy list but 96 bytes in the current one, where 255
// bytes is value 4.
inline constexpr char DEVICENET_PARAMETERS_255_LEGACY[] = "<4> Upload/download Parameters (255 bytes)";
inline constexpr char DEVICENET_PARAMETERS_96[] = "<4> Upload/download Parameters (96 bytes)";
inline constexpr char DEVICENET_PARAMETERS_255[] = "<5> Upload/download Parameters (255 bytes)";

}  // namespace option_text

inline constexpr LPCSTR PROFIBUS_TABLE_LEGACY[] = {
    option_text::CONTROL_COMMAND,
    option_text::REAL_TIME_MEASURES,
    option_text::PROFIBUS_STANDARD_LEGACY,
};
inline constexpr LPCSTR PROFIBUS_MODULES_LEGACY[] = {
    option_text::MODULES_16_BYTES,
    option_text::MODULES_32_BYTES,
    option_text::MODULES_32_BYTES_64_WORDS,
};

inline constexpr LPCSTR PROFIBUS_TABLE_CURRENT[] = {
    option_text::CONTROL_COMMAND,
    option_text::REAL_TIME_MEASURES,
    option_text::PROFIBUS_FIFO,
    option_text::PROFIBUS_LITE,
    option_text::PROFIBUS_STANDARD,
};
inline constexpr LPCSTR PROFIBUS_MODULES_CURRENT[] = {
    option_text::MODULES_16_BYTES,
    option_text::MODULES_32_BYTES,
    option_text::MODULES_32_BYTES_16_WORDS,
    option_text::MODULES_32_BYTES_32_WORDS,
    option_text::MODULES_32_BYTES_64_WORDS,
};

inline constexpr LPCSTR DEVICENET_TABLE_LEGACY[] = {
    option_text::CONTROL_COMMAND,
    option_text::REAL_TIME_MEASURES,
    option_text::DEVICENET_FIFO,
    option_text::DEVICENET_PARAMETERS_255_LEGACY,
};

inline constexpr LPCSTR DEVICENET_TABLE_CURRENT[] = {
    option_text::CONTROL_COMMAND,
    option_text::REAL_TIME_MEASURES,
    option_text::DEVICENET_FIFO,
    option_text::DEVICENET_PARAMETERS_96,
    option_text::DEVICENET_PARAMETERS_255,
};

// The same for both generations.
inline constexpr LPCSTR DEVICENET_BAUD_RATES[] = {"500 Kbds", "250 Kbds", "125 Kbds", "Auto"};
