# Turns PNG files into C++ byte arrays while the program builds, with nothing
# but CMake, so a build machine needs no image or scripting tools.
#
#   fb_embed_png(<target> <basename> <png>...)
# adds <basename>.h and <basename>.cpp (in the binary dir) to <target>; each
# file becomes `extern const res::PngBlob <basename>::<stem>;`, stem = file
# name without .png, which must be a C++ identifier.

set(FB_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(fb_embed_png target basename)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${out_dir}/${basename}.h)
  set(source ${out_dir}/${basename}.cpp)
  set(inputs)
  foreach(png IN LISTS ARGN)
    get_filename_component(png ${png} ABSOLUTE)
    list(APPEND inputs ${png})
  endforeach()
  string(REPLACE ";" "|" input_arg "${inputs}")
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DFB_EMBED_HEADER=${header} -DFB_EMBED_SOURCE=${source}
            -DFB_EMBED_INPUTS=${input_arg} -P ${FB_EMBED_SCRIPT}
    DEPENDS ${inputs} ${FB_EMBED_SCRIPT}
    COMMENT "Embedding ${basename}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()

# Script mode: the work of the custom command above.
if(CMAKE_SCRIPT_MODE_FILE AND FB_EMBED_HEADER)
  string(REPLACE "|" ";" inputs "${FB_EMBED_INPUTS}")
  get_filename_component(header_name ${FB_EMBED_HEADER} NAME)
  get_filename_component(space ${FB_EMBED_HEADER} NAME_WE)
  set(decls "")
  set(arrays "")
  set(blobs "")
  foreach(png IN LISTS inputs)
    get_filename_component(stem ${png} NAME_WE)
    file(READ ${png} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    # Sixteen bytes a line keeps the generated file readable in a diff tool.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REPEAT "0x..," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(APPEND decls "extern const res::PngBlob ${stem};\n")
    string(APPEND arrays "const unsigned char ${stem}_bytes[${size}] = {\n    ${bytes}\n};\n")
    string(APPEND blobs "const res::PngBlob ${stem} = {${stem}_bytes, sizeof ${stem}_bytes};\n")
  endforeach()
  set(note "// Generated from PNG files by resources/embed.cmake; edit the images, not this file.\n")
  file(WRITE ${FB_EMBED_HEADER}
    "${note}#pragma once\n\n#include \"platform/base/resources.h\"\n\n"
    "namespace ${space} {\n${decls}}  // namespace ${space}\n")
  file(WRITE ${FB_EMBED_SOURCE}
    "${note}#include \"${header_name}\"\n\nnamespace ${space} {\nnamespace {\n${arrays}}  // namespace\n\n"
    "${blobs}}  // namespace ${space}\n")
endif()
