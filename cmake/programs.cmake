# fieldbus_program(NAME SOURCE...): an executable that is one of the tree's
# programs. The top CMakeLists.txt installs every one of them, stripped, and
# so the Debian package carries them (cmake/package.cmake).
function(fieldbus_program name)
  add_executable(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FIELDBUS_PROGRAMS ${name})
endfunction()
