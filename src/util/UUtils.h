// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small shared helpers: the font value held by the settings with its text form,
// and the file test used by the picture loader and the settings store.
#include <QColor>
#include <QFont>
#include <QString>

// A font as the settings file holds it. Colour is the platform colour value
// 0x00BBGGRR (black is 0); Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
struct TFontValue {
  QString Name = QStringLiteral("Default");
  quint8 Charset = 1;
  qint32 Color = 0;
  qint32 Size = 8;
  quint8 Style = 0;

  enum TStyleBits : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

  bool operator==(const TFontValue &) const = default;

  // The font for drawing, at Size points (callers that fit sizes set their own).
  QFont ToQFont() const;
  QColor ToQColor() const;
  static qint32 ColorValue(const QColor &color);
  // Face, size and style bits from a QFont; colour and character set stay.
  void AssignFrom(const QFont &font);
};

// The face a font name draws with on this machine, the same for every way a name
// comes in (the defaults, the settings file, the font dialog): an installed face (or
// "Default") as it is, a missing one by its free face of the same measure where one
// is installed, else "Arial".
QString ResolveFace(const QString &face);

QString FontToText(const TFontValue &font);
void TextToFont(const QString &text, TFontValue &font);

// True for an existing entry that is not a directory. The path is taken literally.
bool IsExistingFile(const QString &path);

// The computer's name (empty when it cannot be had) and the name of the user the
// program runs as ("Unknown" when it cannot be had).
QString ComputerName();
QString UserName();
// The home folder of the user the program runs as (see platform::HomeFolder): $HOME, else
// the user database's entry; empty when there is none.
QString HomeFolder();
