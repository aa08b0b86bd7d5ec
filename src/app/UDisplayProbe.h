// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the window could find a screen, asked before any application object exists:
// Qt itself aborts without one.
#include <vector>

// The platform is the one named by -platform or QT_QPA_PLATFORM, else X11 or Wayland; a
// platform that needs no screen (offscreen, vnc, ...) is trusted.
bool HasDisplay(int argc, char **argv);

// argv without Qt's -platform NAME, ending in a null pointer as argv does; the count
// leaves the null pointer out.
std::vector<char *> WithoutPlatformArgument(int argc, char **argv);
