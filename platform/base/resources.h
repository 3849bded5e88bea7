// The program's own resources (icons, bitmaps, strings), registered by id at
// start-up and looked up by the loading calls of Windows. Images travel as PNG
// bytes embedded in the program; the painter decodes them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace res {

struct PngBlob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// One resource group of icons: the images it holds at their own sizes.
struct IconGroup {
    std::vector<PngBlob> images;
};

// The single module that holds every resource of the program.
HINSTANCE ProgramModule();

void RegisterIcon(WORD id, IconGroup group);
void RegisterBitmap(WORD id, PngBlob image);
void RegisterString(UINT id, std::string text);

// Null when no resource of that kind has the id.
const IconGroup* FindIcon(WORD id);
const PngBlob* FindBitmap(WORD id);
const std::string* FindString(UINT id);

}  // namespace res
