// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error and warning functions the program gives libpng, for reading and writing alike.
// libpng's own would print on stderr ("libpng error: Write Error"); a failure jumps back to
// the setjmp of the call that met it, and the sentence the user reads is ours. A warning is
// of no use to the user.
#include <png.h>

[[noreturn]] inline void PngFailed(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
inline void PngWarned(png_structp, png_const_charp) {}
