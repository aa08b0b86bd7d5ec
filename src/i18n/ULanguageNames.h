// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// English names of languages by their code, as the language list shows them (translated
// through the domain "languages").
#include <QString>
#include <QStringList>

// The name for a code: an exact match of a known code (letter case included), else, for a
// code of five characters, the name of its first two letters; otherwise the empty text.
QString LanguageName(const QString &code);
// Which of the language list's codes the program runs in when its language is current
// (a code such as nl_NL, C or POSIX): the same code in any letter case, else its language
// (nl_NL when only nl is listed), else English, which needs no catalogue; -1 when the list
// has none of them.
qsizetype MatchLanguage(const QStringList &codes, const QString &current);
