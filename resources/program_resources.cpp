/*
 * Registers the program's menu string, icons and logo bitmap, each under its id, in one straight
 * run that looks at no results.
 */
#include "resources/program_resources.h"

#include "platform/base/resources.h"
#include "program_images.h"

void RegisterProgramResources() {
    res::RegisterString(IDS_ABOUTBOX, "&About FieldBus...");
    // The larger image first: a load at the resource's own size takes it.
    res::RegisterIcon(IDR_MAINFRAME, res::IconGroup{{program_images::app_icon_32, program_images::app_icon_16}});
    // Each button icon has a single image, so the order rule above does not matter here.
    res::RegisterIcon(IDI_APPLY, res::IconGroup{{program_images::apply_icon}});
    res::RegisterIcon(IDI_SEARCH_DEVICE, res::IconGroup{{program_images::search_icon}});
    res::RegisterIcon(IDI_READ, res::IconGroup{{program_images::read_icon}});
    res::RegisterIcon(IDI_EXIT, res::IconGroup{{program_images::exit_icon}});
    res::RegisterBitmap(IDB_VORN_LOGO, program_images::vorn_logo);
}
