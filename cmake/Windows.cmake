# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (cmake/mingw-w64-x86_64.cmake on Linux): a copy of the program is one
# folder, the program with its catalogues (locale\), its help (help\), the DLLs it loads and
# Qt's plugins beside it, which scripts/package-windows zips and wraps in an installer.
set(CMAKE_INSTALL_BINDIR .)
set(STEMPO_INSTALL_DATADIR .)
# No link time in the program's header, so that the same sources give the same files.
add_link_options(-Wl,--no-insert-timestamp)
