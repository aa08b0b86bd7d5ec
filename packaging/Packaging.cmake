# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: scripts/package-deb configures a Release tree for /usr with Debian's
# build flags and runs cpack -G DEB in it. The library dependencies are computed by
# dpkg-shlibdeps; what the program loads or promises at run time without a linker seeing it
# is named here (scripts/install-deps --runtime-list, which scripts/check-package compares).
set(STEMPO_MAINTAINER "StempoCards developers <stempocards@example.org>" CACHE STRING
    "Maintainer of the Debian package (set by a distributor)")

# Debian wants a changelog beside the copyright file, compressed without a time stamp.
find_program(GZIP gzip)
if(GZIP AND NOT STEMPO_FUZZ)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
      COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/changelog
      DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
  add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stempocards)
endif()

set(CPACK_PACKAGE_NAME stempocards)
set(CPACK_PACKAGE_VENDOR "the StempoCards authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out, preview and print stamp cards")
set(CPACK_PACKAGE_DESCRIPTION
    "Stempo Cards lays out paper stamp cards: a header with a title, a school name\n\
and a name line above a column of numbered boxes, several cards side by side\n\
on a sheet, single sided or continued on the back of the sheet. The preview\n\
shows exactly what the printer gets; the command line exports PDF and PNG\n\
files and prints without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# CPack's own stripping keeps the sections lintian names (binary-has-unneeded-section);
# StripDebian.cmake strips the staged files as Debian's tools do.
set(CPACK_STRIP_FILES OFF)
set(CPACK_STEMPO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripDebian.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STEMPO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(STEMPO_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STEMPO_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plugin, the SVG plugin for the window icon, and the free faces that
# the settings dialog names for missing ones (pages drawn with others would not measure the
# same). Qt's catalogues put its own dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, cups-client")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
