# What `cmake --install` puts where, and how CPack turns that into a Debian
# package (Linux) or a folder to unzip and run (Windows).
#
# Linux, under the prefix:
#   bin/coinlark
#   share/applications/coinlark.desktop           the menu entry
#   share/metainfo/<COINLARK_APP_ID>.metainfo.xml  what software centres show
#   share/icons/hicolor/<N>x<N>/apps/coinlark.png  N = 16 ... 256, drawn at
#                                                  build time by coinlark_icon_tool
#   share/man/man1/coinlark.1.gz                   the manual page
#   share/doc/coinlark/copyright                   the licence, in Debian's
#                                                  machine-readable form
#   share/doc/coinlark/changelog.gz                packaging/changelog
# Windows, at the top of the prefix: coinlark.exe, LICENSE.txt and, unless
# COINLARK_DEPLOY_QT is off, the Qt libraries and plugins it needs.
include(GNUInstallDirs)

set(COINLARK_APP_ID "org.example.coinlark" CACHE STRING
    "Reverse-DNS id of the program in its AppStream metainfo")
# The program's licence (LICENSE), as an SPDX expression for the metainfo.
# Not a build setting: a plain variable also hides a cached value that
# older builds kept under this name.
set(COINLARK_PROJECT_LICENSE "MIT")
set(COINLARK_METADATA_LICENSE "FSFAP" CACHE STRING
    "Licence of the metainfo file itself (one of the permissive ones AppStream accepts)")
set(COINLARK_MAINTAINER "Coinlark maintainers <maintainers@coinlark.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(COINLARK_SUMMARY "See what you have earned so far today and this month")
# Where the metainfo's screenshots (the README's pictures) are fetched from:
# the repository's files at the release's tag.
set(COINLARK_SCREENSHOTS_URL "${COINLARK_BLOG_URL}raw/v${PROJECT_VERSION}/docs/screenshots/"
    CACHE STRING "Address of the folder docs/screenshots/, ending in /, for the metainfo")

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

if(WIN32)
  install(TARGETS coinlark RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  option(COINLARK_DEPLOY_QT
         "On install, copy the Qt libraries and plugins next to the program (windeployqt)" ON)
  if(COINLARK_DEPLOY_QT)
    # Qt's deployment script runs windeployqt on the installed program and
    # takes the program's folder from CMAKE_INSTALL_BINDIR.
    set(CMAKE_INSTALL_BINDIR .)
    if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5)
      qt_generate_deploy_app_script(TARGET coinlark OUTPUT_SCRIPT coinlark_deploy_script
                                    NO_UNSUPPORTED_PLATFORM_ERROR)
    elseif(COMMAND qt_generate_deploy_app_script)
      qt_generate_deploy_app_script(TARGET coinlark FILENAME_VARIABLE coinlark_deploy_script
                                    NO_UNSUPPORTED_PLATFORM_ERROR)
    endif()
    if(coinlark_deploy_script)
      install(SCRIPT "${coinlark_deploy_script}")
    else()
      message(WARNING "Qt ${Qt6_VERSION} cannot deploy itself on install: "
                      "run windeployqt on the installed coinlark.exe")
    endif()
  endif()
else()
  # Qt's project set-up gives installed programs a search path relative to
  # themselves ($ORIGIN/../lib) for self-contained trees. This one finds Qt in
  # the system's own folders and ships no library of its own, and Debian's
  # rules ask packaged programs to carry no such path.
  set_target_properties(coinlark PROPERTIES INSTALL_RPATH "")
  install(TARGETS coinlark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/coinlark.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  set(COINLARK_METAINFO ${PROJECT_BINARY_DIR}/packaging/${COINLARK_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/coinlark.metainfo.xml.in ${COINLARK_METAINFO}
                 @ONLY)
  install(FILES ${COINLARK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The tool writes the whole hicolor tree afresh, so a size it no longer
  # draws cannot linger in the build folder and end up installed.
  set(icon_tree ${PROJECT_BINARY_DIR}/packaging/hicolor)
  set(icon_stamp ${PROJECT_BINARY_DIR}/packaging/hicolor.stamp)
  add_custom_command(
    OUTPUT ${icon_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_tree}
    COMMAND coinlark_icon_tool write ${icon_tree}
    COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
    DEPENDS coinlark_icon_tool
    COMMENT "Drawing the icon for the hicolor theme"
    VERBATIM)
  add_custom_target(coinlark_icons ALL DEPENDS ${icon_stamp})
  install(DIRECTORY ${icon_tree} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # Debian wants the licence as copyright and the manual page and changelog
  # gzipped at the highest level, without a name or time stamp in the gzip
  # header, so the same sources give the same package.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(doc_dir ${PROJECT_BINARY_DIR}/packaging)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${doc_dir}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/coinlark.1.in ${doc_dir}/coinlark.1 @ONLY)
  set(gzipped)
  foreach(plain ${COINLARK_CHANGELOG} ${doc_dir}/coinlark.1)
    get_filename_component(name ${plain} NAME)
    add_custom_command(
      OUTPUT ${doc_dir}/${name}.gz
      COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${GZIP_PROGRAM} ${plain} ${doc_dir}/${name}.gz
      DEPENDS ${plain}
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND gzipped ${doc_dir}/${name}.gz)
  endforeach()
  add_custom_target(coinlark_docs ALL DEPENDS ${gzipped})
  install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${doc_dir}/coinlark.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME coinlark)
set(CPACK_PACKAGE_VENDOR "Coinlark")
set(CPACK_PACKAGE_CONTACT "${COINLARK_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${COINLARK_BLOG_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${COINLARK_SUMMARY}")
# Line by line as the Debian control file wants it (CPack indents each line).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "A small desktop widget that shows, live, how much of your pay you have"
       "earned so far today and so far this month, in won, with Korean texts."
       "Give it your salary, per month or per year, and your working hours; it"
       "stays above other windows and can shrink to a strip that shows only"
       "today's amount.")
set(CPACK_STRIP_FILES ON)
# The same commit gives the same package: times from SOURCE_DATE_EPOCH.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_source_date.cmake)
set(CPACK_COINLARK_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  # coinlark_<version>_<architecture>.deb
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The Qt, C and C++ libraries the program links come from dpkg-shlibdeps,
  # with the versions it was built against. What it loads at run time is
  # named here: Qt's platform plugins (only recommended by Qt's own
  # packages, yet without one no window opens), a font with Korean glyphs and
  # the narrow fixed-pitch face the figures are sized for (DejaVu Sans Mono,
  # wider, stands in where it is missing).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-nanum | fonts-noto-cjk, fonts-inconsolata | fonts-dejavu-core")
endif()

include(CPack)
