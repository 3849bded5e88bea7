# The program's resources, one a line: id, name, kind (icon, bitmap or
# string), then the PNG files (an icon's images, the larger first: a load at
# the resource's own size takes it) or the string's text. From this list the
# build makes the ids (program_resource_ids.h), RegisterProgramResources()
# and, on Windows, the .rc; resources/README.md says what each picture shows.
fb_resource(101 IDS_ABOUTBOX      string "&About FieldBus...")
fb_resource(128 IDR_MAINFRAME     icon   png/app_icon_32.png png/app_icon_16.png)
fb_resource(131 IDB_VORN_LOGO     bitmap png/vorn_logo.png)
fb_resource(134 IDI_APPLY         icon   png/apply_icon.png)
fb_resource(135 IDI_SEARCH_DEVICE icon   png/search_icon.png)
fb_resource(136 IDI_READ          icon   png/read_icon.png)
fb_resource(138 IDI_EXIT          icon   png/exit_icon.png)
