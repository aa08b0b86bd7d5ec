// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/UTranslate.h"

#include "i18n/UInstallLayout.h"
#include "i18n/UMoCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSet>
#include <QTranslator>
#include <QUrl>
#include <map>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DefaultDomain = u"default"_s;

struct TState {
  QString Directory;
  std::optional<QString> Language; // empty until the start-up rule has run
  bool Selected = false;           // Language was selected, not found by the start-up rule
  // Per domain, for the current language: absent = not opened yet, empty = no catalogue.
  std::map<QString, std::optional<TMoCatalogue>> Opened;
  // Catalogue files that were refused stay unused for the rest of the run: their language and
  // domain stay English, while other languages translate as usual.
  QSet<QString> Refused;
  std::function<void(const QString &)> Warning;
};

TState &State() {
  static TState State;
  return State;
}

const QString &Language() {
  TState &s = State();
  if (!s.Language)
    s.Language = StartupLanguage(StartupLanguages(LocaleVariables(), QLocale::system()));
  return *s.Language;
}

bool IsUntranslated(const QString &code) {
  return code == QLatin1String("C") || code == QLatin1String("POSIX");
}

bool IsEnglish(const QString &code) {
  return code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ||
         code.startsWith(QLatin1String("en_"), Qt::CaseInsensitive) ||
         code.startsWith(QLatin1String("en@"), Qt::CaseInsensitive);
}

// The code of a locale name: without its character set and what follows it.
QString WithoutCharset(QString code) {
  const qsizetype dot = code.indexOf(QLatin1Char('.'));
  if (dot >= 0)
    code.truncate(dot);
  return code;
}

// The folder of the locale folder whose name is the code, without regard to letter case
// (codes are listed in lower case, while folders are named like pt_BR), that holds the
// domain's catalogue. An exact name is preferred.
std::optional<QString> CatalogueIn(const QDir &locale, const QString &code, const QString &domain) {
  const QString relative = u"/LC_MESSAGES/"_s + domain + u".mo"_s;
  if (QFileInfo(locale.filePath(code) + relative).isFile())
    return locale.filePath(code) + relative;
  const QStringList folders = locale.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString &folder : folders) {
    if (folder.compare(code, Qt::CaseInsensitive) == 0 &&
        QFileInfo(locale.filePath(folder) + relative).isFile())
      return locale.filePath(folder) + relative;
  }
  return std::nullopt;
}

std::optional<QString> CatalogueFile(const QString &code, const QString &domain) {
  // C and POSIX are the untranslated program. Codes and domains name folders and files only
  // through the listing of the locale folder; a separator would reach beyond it.
  if (code.isEmpty() || code == QLatin1String("C") || code == QLatin1String("POSIX") ||
      code == QLatin1String(".") || code == QLatin1String("..") ||
      code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) || domain.isEmpty() ||
      domain.contains(QLatin1Char('/')) || domain.contains(QLatin1Char('\\')))
    return std::nullopt;
  const QDir locale(LocaleDirectory());
  if (!locale.exists())
    return std::nullopt;
  if (std::optional<QString> file = CatalogueIn(locale, code, domain))
    return file;
  if (code.size() > 2)
    return CatalogueIn(locale, code.left(2), domain);
  return std::nullopt;
}

void Warn(const QString &message) {
  const auto &warning = State().Warning;
  if (warning)
    warning(message);
  else
    qWarning("%s", qUtf8Printable(message));
}

// The domain's catalogue for the current language, opened on first use.
const TMoCatalogue *Catalogue(const QString &domain) {
  TState &s = State();
  const auto known = s.Opened.find(domain);
  if (known != s.Opened.end())
    return known->second ? &*known->second : nullptr;

  const std::optional<QString> file = CatalogueFile(Language(), domain);
  // Marked first: the warning below is itself translated, possibly in this very domain.
  s.Opened[domain] = std::nullopt;
  if (!file || s.Refused.contains(*file))
    return nullptr;
  TMoCatalogue::TLoad load = TMoCatalogue::FromFile(*file);
  if (!load.Catalogue) {
    s.Refused.insert(*file);
    Warn(FormatText(Translate(u"The translation file %s cannot be used: %s."_s),
                    {QDir::toNativeSeparators(*file), RefusalText(load.Refusal)}));
    return nullptr;
  }
  const auto placed = s.Opened.insert_or_assign(domain, std::move(load.Catalogue));
  return &*placed.first->second;
}

} // namespace

QString Translate(const QString &text) {
  return TranslateInDomain(DefaultDomain, text);
}

QString TranslateInDomain(const QString &domain, const QString &text) {
  if (text.isEmpty())
    return text;
  const TMoCatalogue *catalogue = Catalogue(domain);
  if (!catalogue)
    return text;
  return catalogue->Lookup(text).value_or(text);
}

void SelectLanguage(const QString &code) {
  TState &s = State();
  s.Language = code;
  s.Selected = true;
  s.Opened.clear();
  UseQtCatalogue();
}

void UseQtCatalogue() {
  if (!QCoreApplication::instance())
    return;
  static QTranslator *Translator = nullptr;
  if (!Translator) {
    Translator = new QTranslator(QCoreApplication::instance());
  } else {
    QCoreApplication::removeTranslator(Translator);
  }
  const QString code = Language();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // English, C and POSIX are Qt's own texts; nl_NL falls back to nl by itself.
  if (code.isEmpty() || code.startsWith(QLatin1String("en"), Qt::CaseInsensitive) ||
      code == QLatin1String("C") || code == QLatin1String("POSIX"))
    return;
  if (Translator->load(u"qtbase_"_s + code, folder))
    QCoreApplication::installTranslator(Translator);
}

QString CurrentLanguage() {
  return Language();
}

void ListLanguages(const QString &domain, QStringList &codes) {
  codes.clear();
  const QDir locale(LocaleDirectory());
  if (!locale.exists())
    return;
  const QString relative = u"/LC_MESSAGES/"_s + domain + u".mo"_s;
  const QStringList folders = locale.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString &folder : folders) {
    const QString code = folder.toLower();
    if (!codes.contains(code) && QFileInfo(locale.filePath(folder) + relative).isFile())
      codes.append(code);
  }
}

TLocaleVariables LocaleVariables() {
  return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
          qEnvironmentVariable("LANG"), qEnvironmentVariable("LANGUAGE")};
}

QStringList StartupLanguages(const TLocaleVariables &variables, const QLocale &system) {
  QString code;
  for (const QString *set : {&variables.All, &variables.Messages, &variables.Lang}) {
    if (!set->isEmpty()) {
      code = *set;
      break;
    }
  }
  if (code.isEmpty()) {
    code = system.name(); // language_COUNTRY, or C
    if (code == QLatin1String("no") || code.startsWith(QLatin1String("no_")))
      code.replace(0, 2, u"nb"_s);
  }
  code = WithoutCharset(code);
  // LANGUAGE is for a translated program only: in the C locale gettext ignores it, so that
  // LC_ALL=C gives the untranslated texts that scripts and bug reports expect.
  QStringList languages;
  if (!IsUntranslated(code)) {
    for (const QString &entry : variables.Language.split(QLatin1Char(':'), Qt::SkipEmptyParts))
      if (const QString language = WithoutCharset(entry); !language.isEmpty())
        languages.append(language);
  }
  return languages.isEmpty() ? QStringList{code} : languages;
}

QString StartupLanguage(const QStringList &candidates) {
  for (const QString &code : candidates) {
    // English needs no catalogue: an "en" ahead of others means the user wants it.
    if (IsUntranslated(code) || IsEnglish(code) || CatalogueFile(code, DefaultDomain))
      return code;
  }
  return candidates.isEmpty() ? u"C"_s : candidates.first();
}

void SetLocaleDirectory(const QString &path) {
  TState &s = State();
  s.Directory = path;
  s.Opened.clear();
  s.Refused.clear();
  if (!s.Selected)
    s.Language.reset();
}

QString LocaleDirectory() {
  const TState &s = State();
  if (!s.Directory.isEmpty())
    return s.Directory;
  return DefaultLocaleDirectory(QCoreApplication::applicationDirPath());
}

QString DefaultLocaleDirectory(const QString &programDirectory) {
  return DataFolder(programDirectory, u"locale"_s);
}

QString RefusalText(TMoRefusal refusal) {
  switch (refusal) {
  case TMoRefusal::Unreadable:
    return Translate(u"the file cannot be read"_s);
  case TMoRefusal::TooLarge:
    return Translate(u"the file is larger than 64 MiB"_s);
  case TMoRefusal::TooShort:
    return Translate(u"the file is too short"_s);
  case TMoRefusal::BadMagic:
    return Translate(u"the file is not a GNU gettext message catalogue"_s);
  case TMoRefusal::UnknownRevision:
    return Translate(u"the file has an unknown format revision"_s);
  case TMoRefusal::TableOutsideFile:
    return Translate(u"a table of texts lies outside the file"_s);
  case TMoRefusal::StringOutsideFile:
    return Translate(u"a text lies outside the file"_s);
  case TMoRefusal::StringNotTerminated:
    return Translate(u"a text is not terminated"_s);
  case TMoRefusal::StringsOverlap:
    return Translate(u"the original texts overlap each other"_s);
  case TMoRefusal::OriginalsNotSorted:
    return Translate(u"the original texts are not in sorted order"_s);
  case TMoRefusal::HashTableOutsideFile:
    return Translate(u"the hash table lies outside the file"_s);
  case TMoRefusal::NotUtf8:
    return Translate(u"the catalogue does not declare the character set UTF-8"_s);
  }
  return {};
}

void SetCatalogueWarning(std::function<void(const QString &)> warning) {
  State().Warning = std::move(warning);
}

bool IsWebAddress(const QString &address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty())
    return false;
  const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString FormatText(QString format, const QStringList &values) {
  // One pass, so that a value's own text is never scanned again. "%N$s" (gettext's
  // positional form) lets a translation put the values in another order.
  QString out;
  out.reserve(format.size());
  qsizetype next = 0;
  qsizetype i = 0;
  const auto isConversion = [](QChar c) { return c == u'd' || c == u's'; };
  while (i < format.size()) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      out += format[i++];
      continue;
    }
    if (isConversion(format[i + 1]) && next < values.size()) {
      out += values[next++];
      i += 2;
      continue;
    }
    qsizetype j = i + 1;
    while (j < format.size() && format[j].isDigit())
      ++j;
    if (j > i + 1 && j + 1 < format.size() && format[j] == u'$' && isConversion(format[j + 1])) {
      const qsizetype index = QStringView(format).sliced(i + 1, j - i - 1).toInt() - 1;
      if (index >= 0 && index < values.size()) {
        out += values[index];
        i = j + 2;
        continue;
      }
    }
    // Anything else ("%%", a placeholder without a value) stays as written.
    out += format[i];
    out += format[i + 1];
    i += 2;
  }
  return out;
}
