# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program: a window program (no console of its own; the command line attaches to
# the console it was started from), with its icon, version and manifest as resources.
# The icon is drawn from the SVG by the Linux Qt's SVG plugin, with data/render-icons.cpp
# built for the machine that builds.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(stempo_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/host
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_tools}/render-icons
    BUILD_ALWAYS ON)
set(STEMPO_ICO ${CMAKE_CURRENT_BINARY_DIR}/StempoCards.ico)
add_custom_command(OUTPUT ${STEMPO_ICO}
    COMMAND ${host_tools}/render-icons --ico ${CMAKE_SOURCE_DIR}/data/stempocards.svg ${STEMPO_ICO}
            16 20 24 32 40 48 64 256
    DEPENDS stempo_host_tools ${host_tools}/render-icons ${CMAKE_SOURCE_DIR}/data/stempocards.svg
    COMMENT "Drawing the Windows icon" VERBATIM)

set(STEMPO_FILE_VERSION ${PROJECT_VERSION}.0)
string(REPLACE "." "," STEMPO_RC_VERSION ${STEMPO_FILE_VERSION})
set(STEMPO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/StempoCards.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/StempoCards.manifest ${STEMPO_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/StempoCards.rc.in ${CMAKE_CURRENT_BINARY_DIR}/StempoCards.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/StempoCards.rc PROPERTIES
    OBJECT_DEPENDS "${STEMPO_ICO};${STEMPO_MANIFEST}")
target_sources(StempoCards PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/StempoCards.rc)
set_target_properties(StempoCards PROPERTIES WIN32_EXECUTABLE ON)
