// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestTools.h"
#include "UVersion.h"
#include "i18n/UMoCatalogue.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// A translatable element of the metainfo: its English text and its translations by
// language, whitespace folded as msgfmt folds it.
struct TTranslatable {
  QString Path; // "component/description/p" and the like
  QString English;
  QMap<QString, QString> Translations;
};

QString Folded(const QString &text) {
  return text.simplified();
}

// The elements of the metainfo that carry an English text, in their order; each
// translation (xml:lang) joins the English element before it of the same path.
QList<TTranslatable> Translatables(const QByteArray &xml, QString &error) {
  QList<TTranslatable> found;
  QXmlStreamReader reader(xml);
  QStringList path;
  QString lang;
  QString text;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      path << reader.name().toString();
      lang = reader.attributes().value(u"xml:lang"_s).toString();
      text.clear();
    } else if (reader.isCharacters()) {
      text += reader.text();
    } else if (reader.isEndElement()) {
      const QString where = path.join(u'/');
      static const QRegularExpression translatable(
          u"^component/(name|summary|developer_name|description/p|description/ul/li|"
          "screenshots/screenshot/caption|releases/release/description/p)$"_s);
      if (translatable.match(where).hasMatch()) {
        if (lang.isEmpty())
          found.append({where, Folded(text), {}});
        else if (!found.isEmpty() && found.last().Path == where)
          found.last().Translations.insert(lang, Folded(text));
        else
          error = u"a translation of %1 without its English"_s.arg(where);
      }
      path.removeLast();
      lang.clear();
      text.clear();
    }
  }
  if (reader.hasError())
    error = reader.errorString();
  return found;
}

QString DataFile(const QString &suffix) {
  return BuildDir() + QStringLiteral("/data/" STEMPO_APP_ID) + suffix;
}

// The shipped languages: a catalogue in po/ each.
QStringList ShippedLanguages() {
  QStringList codes;
  const QDir po(qEnvironmentVariable("STEMPO_SOURCE_DIR") + u"/po"_s);
  for (const QString &file : po.entryList({u"*.po"_s}, QDir::Files, QDir::Name))
    codes << file.chopped(3);
  return codes;
}

} // namespace

class TestDesktopData : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The desktop entry names the class of the program's windows and asks for start-up
  // feedback (e2e_window.sh holds the class against the running program's).
  void desktopEntryStartsUpAsTheProgram() {
    const QString entry = QString::fromUtf8(ReadFile(DataFile(u".desktop"_s)));
    QVERIFY2(!entry.isEmpty(), "no desktop entry built");
    const QStringList lines = entry.split(u'\n');
    QVERIFY(lines.contains(u"StartupWMClass=StempoCards"_s));
    QVERIFY(lines.contains(u"StartupNotify=true"_s));
    QVERIFY(lines.contains(u"Exec=StempoCards"_s));
  }

  // Every language shipped has its summary in the metainfo, and every text of it that a
  // catalogue translates appears in that language, as the catalogue has it.
  void metainfoCarriesTheCatalogues() {
    QString error;
    const QList<TTranslatable> texts = Translatables(ReadFile(DataFile(u".metainfo.xml"_s)), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(texts.size() >= 4, "no metainfo built, or one without its texts");
    const QStringList languages = ShippedLanguages();
    QVERIFY(!languages.isEmpty());
    for (const QString &code : languages) {
      const QString mo = ShippedLocaleDir() + u"/%1/LC_MESSAGES/default.mo"_s.arg(code);
      const TMoCatalogue::TLoad load = TMoCatalogue::FromFile(mo);
      QVERIFY2(load.Catalogue, qPrintable(mo));
      for (const TTranslatable &text : texts) {
        const std::optional<QString> wanted = load.Catalogue->Lookup(text.English);
        const bool summary = text.Path == QLatin1String("component/summary");
        QVERIFY2(!summary || wanted, qPrintable(code + u": no summary"_s));
        const QString got = text.Translations.value(code, u"<none>"_s);
        QVERIFY2(!wanted || got == Folded(*wanted),
                 qPrintable(u"%1 %2 \"%3\": \"%4\""_s.arg(code, text.Path, text.English, got)));
      }
    }
  }

  // A home page only where one was configured: no placeholder address in the metainfo.
  void metainfoAddressesOnlyWithAHomePage() {
    const QString metainfo = QString::fromUtf8(ReadFile(DataFile(u".metainfo.xml"_s)));
    QVERIFY(!metainfo.isEmpty());
    const QString homePage = QStringLiteral(STEMPO_HOMEPAGE);
    QVERIFY(!metainfo.contains(QLatin1String("example.org")) ||
            homePage.contains(QLatin1String("example.org")));
    if (homePage.isEmpty()) {
      QVERIFY(!metainfo.contains(QLatin1String("<url")));
      QVERIFY(!metainfo.contains(QLatin1String("<screenshot")));
      QVERIFY(!metainfo.contains(QLatin1String("http")));
    } else {
      QVERIFY(metainfo.contains(u"<url type=\"homepage\">%1</url>"_s.arg(homePage)));
      QVERIFY(metainfo.contains(u"<image>%1docs/screenshot-main.png</image>"_s.arg(homePage)));
    }
  }
};

STEMPO_TEST_MAIN(TestDesktopData)
#include "test_desktop_data.moc"
