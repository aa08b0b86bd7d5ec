// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Catalogues for tests, compiled by the real msgfmt from small PO texts written here.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "TestTools.h"

namespace fixture {

using TEntries = QList<QPair<QString, QString>>;

inline QString PoQuote(const QString &text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
  quoted.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A PO text with a header that declares the charset, and the entries in the order given.
inline QString PoText(const TEntries &entries, const QString &charset = QStringLiteral("UTF-8")) {
  QString po = QStringLiteral("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=") + charset +
               QStringLiteral("\\n\"\n\n");
  for (const auto &[id, str] : entries)
    po += QStringLiteral("msgid ") + PoQuote(id) + QStringLiteral("\nmsgstr ") + PoQuote(str) +
          QStringLiteral("\n\n");
  return po;
}

// Compiles a PO text with msgfmt; an empty result fails the calling test.
inline QByteArray Msgfmt(const QString &po, const QStringList &options = {}) {
  QTemporaryDir dir;
  QFile in(dir.filePath(QStringLiteral("in.po")));
  if (!in.open(QIODevice::WriteOnly))
    return {};
  in.write(po.toUtf8());
  in.close();
  const TToolRun msgfmt =
      RunTool(QStringLiteral("msgfmt"),
              options + QStringList{QStringLiteral("-o"), dir.filePath(QStringLiteral("out.mo")),
                                    in.fileName()});
  if (msgfmt.Status != 0) {
    qWarning("msgfmt failed: %s", qPrintable(msgfmt.Err + msgfmt.Error));
    return {};
  }
  QFile out(dir.filePath(QStringLiteral("out.mo")));
  if (!out.open(QIODevice::ReadOnly))
    return {};
  return out.readAll();
}

// Writes <locale>/<folder>/LC_MESSAGES/<domain>.mo.
inline bool Install(const QString &locale, const QString &folder, const QString &domain,
                    const QByteArray &mo) {
  const QString dir = locale + QLatin1Char('/') + folder + QStringLiteral("/LC_MESSAGES");
  if (mo.isEmpty() || !QDir().mkpath(dir))
    return false;
  QFile file(dir + QLatin1Char('/') + domain + QStringLiteral(".mo"));
  return file.open(QIODevice::WriteOnly) && file.write(mo) == mo.size();
}

} // namespace fixture
