// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UUtils.h"

#include "util/UPlatform.h"
#include "util/UUtilsStrings.h"

#include <QFileInfo>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

QString FontToText(const TFontValue &font) {
  // Joined rather than arg()-chained: a face name may itself hold "%2".
  const QChar comma = QLatin1Char(',');
  return font.Name + comma + QString::number(font.Charset) + comma + QString::number(font.Color) +
         comma + QString::number(font.Size) + comma + QString::number(font.Style);
}

QString ResolveFace(const QString &face) {
  const QStringList families = QFontDatabase::families();
  if (face.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ||
      families.contains(face, Qt::CaseInsensitive))
    return face;
  // Free faces made to the measure of the designed ones (Liberation: the widths of
  // Arial, Times New Roman and Courier New; DejaVu Sans: the wide build of Verdana,
  // which Arial's narrower letters would not keep). Any other face draws as Arial,
  // which the system draws with Liberation Sans.
  static const std::pair<QLatin1String, QLatin1String> kin[] = {
      {QLatin1String("Verdana"), QLatin1String("DejaVu Sans")},
      {QLatin1String("Tahoma"), QLatin1String("DejaVu Sans")},
      {QLatin1String("Times New Roman"), QLatin1String("Liberation Serif")},
      {QLatin1String("Courier New"), QLatin1String("Liberation Mono")},
  };
  for (const auto &[designed, free] : kin)
    if (face.compare(designed, Qt::CaseInsensitive) == 0 && families.contains(free))
      return free;
  return u"Arial"_s;
}

void TextToFont(const QString &text, TFontValue &font) {
  const TArrayOfString pieces = SplitText(text, u","_s);
  if (pieces.size() < 5)
    return;
  font.Name = ResolveFace(pieces[0]);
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

QString HomeFolder() {
  return QString::fromStdString(platform::HomeFolder());
}
