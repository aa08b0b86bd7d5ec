// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// English names of languages by their code, as the language list shows them (translated
// through the domain "languages").
#include <QString>
#include <QStringList>

// The name for a code: an exact match of a known code (letter case included), else, for a
// code of five characters, the name of its first two letters; otherwise the empty text.
QString LanguageName(const QString &code);
// Every English name of the table, in table order (the texts of the domain "languages").
QStringList LanguageNames();
