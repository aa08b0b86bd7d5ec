// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/UHelpFiles.h"

#include "i18n/UInstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// Locates the help folder, picks the README in it that best fits a language, and filters Markdown
// down to the sections for users. The functions share no state: HelpFile returns only a path, and
// UserSections works on text already read.
QString DefaultHelpDirectory(const QString &programDirectory) {
  return DataFolder(programDirectory, u"help"_s);
}

QString HelpFile(const QString &directory, const QString &language) {
  // The language as the catalogues name theirs: nl, pt_BR, never the encoding (nl_NL.UTF-8).
  const QString code = language.section(u'.', 0, 0).section(u'@', 0, 0);
  QStringList names;
  if (!code.isEmpty() && code != QLatin1String("C") && code != QLatin1String("POSIX")) {
    names << u"README.%1.md"_s.arg(code);
    const QString alone = code.section(u'_', 0, 0);
    // For pt_BR the order is README.pt_BR.md, README.pt.md, README.md; for plain nl both codes are
    // equal, so the name is not added twice.
    if (alone != code)
      names << u"README.%1.md"_s.arg(alone);
  }
  names << u"README.md"_s;
  const QDir dir(directory);
  for (const QString &name : std::as_const(names))
    if (QFileInfo(dir.filePath(name)).isFile())
      return dir.filePath(name);
  return {};
}

QString UserSections(const QString &markdown) {
  const QStringList lines = markdown.split(u'\n');
  const QString marker = QLatin1String(HelpLeaveOut);
  QStringList kept;
  bool inFence = false;
  bool leavingOut = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString &line = lines.at(i);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("```")) || trimmed.startsWith(QLatin1String("~~~")))
      inFence = !inFence;
    else if (!inFence && line.startsWith(u'#')) {
      // The marker may stand after blank lines, but before any text of the section.
      qsizetype next = i + 1;
      while (next < lines.size() && lines.at(next).trimmed().isEmpty())
        ++next;
      // Decided anew at each heading of any level, so a subsection without its own marker ends the
      // omission.
      leavingOut = next < lines.size() && lines.at(next).trimmed() == marker;
    }
    // The heading itself goes too, since leavingOut is set before this test.
    if (!leavingOut && trimmed != marker)
      kept.append(line);
  }
  return kept.join(u'\n');
}
