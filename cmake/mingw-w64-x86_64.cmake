# Cross-builds 64-bit Windows programs on Linux with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the "posix" flavour has std::thread and
# std::mutex). Used for the Qt-free part of the program and its tests:
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCOINLARK_WITH_GUI=OFF -DCOINLARK_GTEST_SOURCE_DIR=/usr/src/googletest
#
# The programs are linked statically, so they run (also under Wine) without
# any MinGW runtime DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(COINLARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${COINLARK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COINLARK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${COINLARK_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree only, never from the build
# machine's /usr; programs (code generators, test runners) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${COINLARK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest runs the Windows programs through Wine (see cmake/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
