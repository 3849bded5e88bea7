# What an installed tree must hold, for check_install.cmake and
# check_package.cmake. PROGRAMS lists the tree's programs, "|" between them.

# Every program in ROOT/bin, and stripped (no symbol table left).
function(check_programs root)
  string(REPLACE "|" ";" programs "${PROGRAMS}")
  foreach(program IN LISTS programs)
    set(path "${root}/bin/${program}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "not installed: bin/${program}")
    endif()
    execute_process(COMMAND readelf --section-headers --wide "${path}" OUTPUT_VARIABLE sections RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR sections MATCHES "\\.symtab")
      message(FATAL_ERROR "not stripped: bin/${program}")
    endif()
  endforeach()
endfunction()

# The desktop entry and icon under ROOT/share; the entry's Exec is the
# program at PREFIX/bin, the path it has once installed.
function(check_desktop_entry root prefix)
  foreach(path share/applications/fieldbus-configurator.desktop share/icons/hicolor/64x64/apps/fieldbus-configurator.png)
    if(NOT EXISTS "${root}/${path}")
      message(FATAL_ERROR "not installed: ${path}")
    endif()
  endforeach()
  file(STRINGS "${root}/share/applications/fieldbus-configurator.desktop" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${prefix}/bin/fieldbus-configurator")
    message(FATAL_ERROR "the desktop entry runs '${exec}', not ${prefix}/bin/fieldbus-configurator")
  endif()
  file(STRINGS "${root}/share/applications/fieldbus-configurator.desktop" icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=fieldbus-configurator")
    message(FATAL_ERROR "the desktop entry shows '${icon}', not the installed icon")
  endif()
endfunction()
