/*
 * Chains the program, page and application registrations, so that one call covers all three.
 */
#include "app/app_resources.h"

#include "app/app_templates.h"
#include "resources/program_resources.h"
#include "pages/page_resources.h"

void RegisterConfiguratorResources() {
    RegisterProgramResources();
    RegisterPageTemplates();
    RegisterAppTemplates();
}
