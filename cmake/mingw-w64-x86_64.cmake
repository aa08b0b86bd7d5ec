# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows on Debian with its MinGW-w64 compilers (the posix thread
# model, which C++'s std::thread and Qt need). scripts/windows-qt makes Qt and the libraries
# for it; the folders it prints go into STEMPO_WINDOWS_PREFIXES (a list), searched beside
# MinGW's own. Tests and build steps that run a Windows program run it under Wine
# (scripts/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(STEMPO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${STEMPO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STEMPO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${STEMPO_MINGW_TRIPLE}-windres)

# A toolchain file is read again for every try_compile, where only the variables named here
# reach it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STEMPO_WINDOWS_PREFIXES)
if(NOT STEMPO_WINDOWS_PREFIXES AND DEFINED ENV{STEMPO_WINDOWS_PREFIXES})
  set(STEMPO_WINDOWS_PREFIXES "$ENV{STEMPO_WINDOWS_PREFIXES}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${STEMPO_MINGW_TRIPLE} ${STEMPO_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's host tools (moc, uic, rcc) are Debian's, of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
endif()
