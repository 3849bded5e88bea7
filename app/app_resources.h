// Everything the program's windows load by id: its icons, logo and string,
// the pages' templates and its own. Called once before the first dialog.
#pragma once

void RegisterConfiguratorResources();
