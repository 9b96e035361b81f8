# Header-only libraries for a cross build that has no copy of its own: the
# build machine's copy serves any target system, as long as only the
# library's own folder reaches the include path. The build machine's
# /usr/include as a whole must not: its C library headers would shadow the
# target system's.
#
# coinlark_host_header_only(<target> <header> [<hint folder>...])
#   finds <header> (e.g. nlohmann/json.hpp) on the build machine and creates
#   the INTERFACE IMPORTED target <target> whose include folder holds a link
#   to the header's top folder alone.
function(coinlark_host_header_only target header)
  find_path(_coinlark_host_dir ${header} PATHS ${ARGN} /usr/local/include /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _coinlark_host_dir)
    message(FATAL_ERROR "${header} not found on the build machine")
  endif()
  string(REGEX REPLACE "/.*" "" top "${header}")
  set(stage "${CMAKE_BINARY_DIR}/host-headers/${target}")
  string(REPLACE "::" "_" stage "${stage}")
  file(MAKE_DIRECTORY "${stage}")
  file(CREATE_LINK "${_coinlark_host_dir}/${top}" "${stage}/${top}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${stage}")
  unset(_coinlark_host_dir CACHE)
endfunction()
