// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 24-megapixel photo the benchmarks load and fade: the largest picture the program
// accepts, made at run time so no large file sits in the tree.
#include <QImage>

inline constexpr int PhotoWidth = 6000;
inline constexpr int PhotoHeight = 4000;

// Smooth gradients with fine noise, roughly what a camera photo costs to decode.
inline QImage MakePhoto() {
  QImage photo(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
  quint32 state = 1;
  for (int y = 0; y < PhotoHeight; ++y) {
    auto *row = reinterpret_cast<quint32 *>(photo.scanLine(y));
    for (int x = 0; x < PhotoWidth; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = int(state >> 28) - 8;
      row[x] = qRgb(qBound(0, x * 255 / PhotoWidth + noise, 255),
                    qBound(0, y * 255 / PhotoHeight + noise, 255),
                    qBound(0, ((x + y) >> 5) % 256 + noise, 255));
    }
  }
  return photo;
}
