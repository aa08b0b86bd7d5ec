// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UUtils.h"

QFont TFontValue::ToQFont() const {
  QFont font(Name);
  // QFont accepts only point sizes above zero, so a zero or negative Size becomes 1.
  font.setPointSize(Size > 0 ? Size : 1);
  font.setBold(Style & Bold);
  font.setItalic(Style & Italic);
  font.setUnderline(Style & Underline);
  font.setStrikeOut(Style & StrikeOut);
  return font;
}

QColor TFontValue::ToQColor() const {
  const quint32 value = quint32(Color);
  // Red is the lowest byte: 0x00FF8040 gives red 64, green 128, blue 255; the top byte is dropped.
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint32 TFontValue::ColorValue(const QColor &color) {
  return qint32(quint32(color.red()) | (quint32(color.green()) << 8) |
                (quint32(color.blue()) << 16));
}

void TFontValue::AssignFrom(const QFont &font) {
  Name = font.family();
  // pointSize() is -1 for a font sized in pixels; the former Size then stays.
  if (font.pointSize() > 0)
    Size = font.pointSize();
  Style = quint8((font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
                 (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0));
}
