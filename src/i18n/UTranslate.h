#pragma once
// Run-time translation of the program's texts from GNU gettext catalogues.
#include <QString>

QString Translate(const QString &text);
QString TranslateInDomain(const QString &domain, const QString &text);
