// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UUtils.h"

#include "util/UPlatform.h"
#include "util/UUtilsStrings.h"

#include <QFileInfo>
#include <QFontDatabase>

QString FontToText(const TFontValue &font) {
  // Joined rather than arg()-chained: a face name may itself hold "%2".
  const QChar comma = QLatin1Char(',');
  return font.Name + comma + QString::number(font.Charset) + comma + QString::number(font.Color) +
         comma + QString::number(font.Size) + comma + QString::number(font.Style);
}

void TextToFont(const QString &text, TFontValue &font) {
  const TArrayOfString pieces = SplitText(text, QStringLiteral(","));
  if (pieces.size() < 5)
    return;
  const QString &face = pieces[0];
  const bool installed = face.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ||
                         QFontDatabase::families().contains(face, Qt::CaseInsensitive);
  font.Name = installed ? face : QStringLiteral("Arial");
  if (const auto charset = ParseInteger(pieces[1]))
    font.Charset = static_cast<quint8>(*charset & 0xFF);
  if (const auto color = ParseInteger(pieces[2]))
    font.Color = *color;
  if (const auto size = ParseInteger(pieces[3]))
    font.Size = *size;
  if (const auto style = ParseInteger(pieces[4]))
    font.Style = static_cast<quint8>(*style & 0xFF);
}

bool IsExistingFile(const QString &path) {
  // A NUL would end the name early at the system call and test another file.
  if (path.isEmpty() || path.contains(QChar(0)))
    return false;
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

QString ComputerName() {
  return QString::fromStdString(platform::ComputerName());
}

QString UserName() {
  return QString::fromStdString(platform::UserName());
}
