# Put the C++ runtime beside the program in an MSVC build's install tree, so
# that the unzipped folder also runs where the Visual C++ Redistributable was
# never installed. (windeployqt, run on install, copies MinGW's runtime DLLs
# itself, and for MSVC only the redistributable's installer.) The Universal
# C Runtime is part of Windows 10 and later and stays out.
#
# Included after project() by scripts/package-windows through
# -DCMAKE_PROJECT_coinlark_INCLUDE=cmake/windows-runtime.cmake.
if(MSVC)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  set(CMAKE_INSTALL_UCRT_LIBRARIES OFF)
  include(InstallRequiredSystemLibraries)
endif()
