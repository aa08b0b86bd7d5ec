#include "i18n/UTranslate.h"

// Pass-through until the catalogue reader is in place.
QString Translate(const QString &text) {
  return text;
}
QString TranslateInDomain(const QString &, const QString &text) {
  return text;
}
