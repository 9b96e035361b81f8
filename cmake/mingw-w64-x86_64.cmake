# Cross-builds 64-bit Windows programs on Linux with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the "posix" flavour has std::thread and
# std::mutex).
#
# The Qt-free part of the program and its tests, linked statically, so they
# run (also under Wine) without any MinGW runtime DLL beside them:
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCOINLARK_WITH_GUI=OFF -DCOINLARK_GTEST_SOURCE_DIR=/usr/src/googletest
#
# The whole program against a Qt for Windows (scripts/build-qt-windows makes
# one and prints its folder with --prefix): add
#
#         -DCOINLARK_QT_WINDOWS=<that folder>
#
# and leave COINLARK_WITH_GUI on. Qt's libraries are DLLs linked with the
# compiler's runtime DLLs, and the program then uses the same runtime DLLs:
# one C++ runtime in the process, not one inside the program and another
# beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(COINLARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${COINLARK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COINLARK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${COINLARK_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree (and Qt's) only, never from
# the build machine's /usr; programs (code generators, test runners) from the
# host.
set(CMAKE_FIND_ROOT_PATH /usr/${COINLARK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The same source gives the same bytes: the linker leaves the link time out
# of the PE header, so two builds of one commit (Qt's DLLs included, which
# are built with this file too) can be compared byte for byte.
foreach(_coinlark_kind EXE SHARED MODULE)
  string(APPEND CMAKE_${_coinlark_kind}_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
endforeach()

if(COINLARK_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${COINLARK_QT_WINDOWS})
  # Qt's code generators (moc, rcc, uic) run on this machine: the host's Qt,
  # which is the same version.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
  # Where the programs that CTest runs under Wine find Qt's DLLs and the
  # compiler's runtime DLLs (libstdc++ and libgcc beside the compiler,
  # winpthread in the MinGW tree).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE _coinlark_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_coinlark_runtime "${_coinlark_runtime}" DIRECTORY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run
      "--dll-path=${COINLARK_QT_WINDOWS}/bin:${_coinlark_runtime}:/usr/${COINLARK_MINGW_TRIPLE}/lib")
else()
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static -static-libgcc -static-libstdc++")
  # CTest runs the Windows programs through Wine (see cmake/wine-run).
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
endif()
