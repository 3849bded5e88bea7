# Fails when a call that platform/comm offers (comm.h, the port facts of
# port_info.h, the giving back of port_restore.h) has no definition in the
# fake line. A test program linked with fb_fake_comm would otherwise pull the
# real serial layer in for the missing call, and the test would reach for a
# device.
#   cmake -DROOT=<tree> -P check_fake_comm.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P check_fake_comm.cmake")
endif()

# Names of the functions a header declares at the start of a line:
# "<return type> Name(".
function(declared_calls header out)
  file(STRINGS "${ROOT}/${header}" lines REGEX "^[A-Za-z_:]+[ *]+[A-Za-z_]+\\(")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[A-Za-z_:]+[ *]+([A-Za-z_]+)\\(.*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

declared_calls(platform/comm/comm.h comm_calls)
declared_calls(platform/comm/port_info.h port_calls)
declared_calls(platform/comm/port_restore.h restore_calls)
declared_calls(tests/support/fake_comm.cpp faked)
set(missing "")
foreach(call IN LISTS comm_calls port_calls restore_calls)
  if(NOT call IN_LIST faked)
    list(APPEND missing ${call})
  endif()
endforeach()
list(LENGTH comm_calls count)
if(count LESS 10)
  message(FATAL_ERROR "found only ${count} calls in platform/comm/comm.h; has its layout changed?")
endif()
if(missing)
  message(FATAL_ERROR "tests/support/fake_comm.cpp has no fake for: ${missing}")
endif()
message(STATUS "the fake line follows every serial call")
