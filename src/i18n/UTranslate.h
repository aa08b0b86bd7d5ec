// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run-time translation of the program's texts from GNU gettext catalogues, found at
// <locale folder>/<code>/LC_MESSAGES/<domain>.mo. One current language for all domains.
// All calls come from the user-interface thread.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

enum class TMoRefusal;

// The translation of a text in the domain "default", or the text itself.
QString Translate(const QString &text);
// The translation of a text in a domain, or the text itself.
QString TranslateInDomain(const QString &domain, const QString &text);
// Fills the printf-style placeholders (%d, %s) of a (translated) text with values, in order.
QString FormatText(QString format, const QStringList &values);

// Makes the code the current language of every domain; catalogues are opened anew on the
// next look-up.
void SelectLanguage(const QString &code);
// Loads Qt's own catalogue (qtbase_<code>.qm from Qt's translations folder) for the
// current language, so that Qt's print, page-setup, file and message dialogs speak it;
// none for English. SelectLanguage calls it; the program calls it once at start.
void UseQtCatalogue();
// The current language: the start-up language until SelectLanguage is called.
QString CurrentLanguage();
// Empties the list, then adds the name, in lower case, of every folder of the locale folder
// that holds the domain's catalogue, each once, in the order the file system lists them.
void ListLanguages(const QString &domain, QStringList &codes);

// The environment variables that choose the language.
struct TLocaleVariables {
  QString All;      // LC_ALL
  QString Messages; // LC_MESSAGES
  QString Lang;     // LANG
  QString Language; // LANGUAGE: languages in the order of preference, separated by ":"
  bool operator==(const TLocaleVariables &) const = default;
};
// The variables as the environment has them now.
TLocaleVariables LocaleVariables();

// The start-up rule, as POSIX and GNU gettext have it: the locale is the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, otherwise the system locale as language_COUNTRY with
// Norwegian "no" as "nb"; everything from the first "." dropped. The C and POSIX locales are
// English whatever LANGUAGE says; any other locale gives way to the entries of LANGUAGE, in
// their order. The candidates, best first; the start-up language is the first of them that
// StartupLanguage finds.
QStringList StartupLanguages(const TLocaleVariables &variables, const QLocale &system);
// The first candidate that is English (C and POSIX included: the program's own texts) or has
// a catalogue of the domain "default" in the locale folder; the first candidate when none
// has, and C for none.
QString StartupLanguage(const QStringList &candidates);

// The locale folder; empty (the default) means the folder "locale" beside the program, or
// for an installed copy without one, <prefix>/share/stempocards/locale.
// Setting it forgets every opened and every refused catalogue, and the start-up language
// unless one was selected, since the catalogues decide which candidate that is.
void SetLocaleDirectory(const QString &path);
QString LocaleDirectory();
// The locale folder of a program in programDirectory when none is set.
QString DefaultLocaleDirectory(const QString &programDirectory);

// Why a catalogue file was refused, for the user, translated.
QString RefusalText(TMoRefusal refusal);

// Called once for each refused catalogue with a message for the user that names the file and
// the reason. Without one, the message goes to the Qt warning log.
void SetCatalogueWarning(std::function<void(const QString &)> warning);

// True only for an absolute http or https address with a host. An address that comes from a
// catalogue is outside input and must pass this before it is handed to the desktop.
bool IsWebAddress(const QString &address);
