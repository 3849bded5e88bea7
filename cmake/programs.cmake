# fieldbus_program(NAME SOURCE...): an executable that is one of the tree's
# programs. The top CMakeLists.txt installs every one of them, stripped, and
# so the Debian package carries them (cmake/package.cmake).
function(fieldbus_program name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FIELDBUS_PROGRAMS ${name})
endfunction()

# Files the package carries beside the programs are made by targets that
# join the global property FIELDBUS_PACKAGE_FILES: the top CMakeLists.txt
# builds them with the programs, so that installing finds them.

# fieldbus_man_page(PROGRAM LIBRARY HEADER EXPRESSION): the program's manual
# page, written at build time by a small generator that links LIBRARY and
# prints EXPRESSION (a std::string made from the program's own option table,
# declared in HEADER), compressed as Debian wants it and installed with the
# programs. The help and the page thus come from one table.
function(fieldbus_man_page program library header expression)
  if(WIN32)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}_man_page.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"#include \"${header}\"\n#include <cstdio>\n\nint main() { return std::fputs((${expression}).c_str(), stdout) < 0 ? 1 : 0; }\n")
  add_executable(${program}_man_page ${source})
  target_link_libraries(${program}_man_page PRIVATE ${library})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${program}_man_page > ${page}
    COMMAND gzip -9n -c ${page} > ${page}.gz
    DEPENDS ${program}_man_page
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page}.gz)
  set_property(GLOBAL APPEND PROPERTY FIELDBUS_PACKAGE_FILES ${program}_man)
  install(FILES ${page}.gz DESTINATION share/man/man1)
endfunction()
