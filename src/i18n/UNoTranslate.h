// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation function that uic is told to call (--tr StempoNoTranslate): the design texts
// of the forms stay English when the form is built, because TranslateComponent translates them
// afterwards and records the English originals for a later language switch. Translating them
// here already would leave it nothing English to record.
#include <QString>

inline QString StempoNoTranslate(const char *text, const char * = nullptr, int = -1) {
  return QString::fromUtf8(text);
}
