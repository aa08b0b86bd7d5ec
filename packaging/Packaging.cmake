# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: scripts/package-deb configures a Release tree for /usr and runs
# cpack -G DEB in it. The library dependencies are computed by dpkg-shlibdeps; the Qt
# plugins the program loads at run time are named here, since no linker sees them.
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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STEMPO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STEMPO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plugin and the SVG plugin for the window icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
