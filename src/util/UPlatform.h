// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few facts the program asks of the operating system, behind one interface in
// standard C++ only, so that each side compiles without Qt. Texts are UTF-8.
#include <string>

namespace platform {

// The computer's name; empty when it cannot be had.
std::string ComputerName();
// The name of the user the program runs as; "Unknown" when it cannot be had.
std::string UserName();
// The class of the drive that holds a path, as the Windows drive types number them:
// 0 unknown, 1 no root, 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
// Windows looks at the drive letter only (the first character).
int DriveTypeOf(const std::string &path);

#ifndef _WIN32
// The same with the mount table (a mountinfo file) and the sysfs root given, so that
// each class can be shown with a small made-up system.
int DriveTypeOf(const std::string &path, const std::string &mountInfoFile,
                const std::string &sysfsRoot);
#endif

} // namespace platform
