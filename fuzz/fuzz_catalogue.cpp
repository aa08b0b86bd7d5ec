// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a message catalogue: loading never reads outside the bytes, never hangs,
// and a catalogue it accepts answers every plain entry of its own with that entry's
// translation (so the bisection finds what the checks let through).
#include "i18n/UMoCatalogue.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what) {
  fprintf(stderr, "fuzz_catalogue: %s\n", what);
  std::abort();
}

bool IsPlainUtf8(const QByteArray &bytes) {
  return !bytes.isEmpty() && !bytes.contains('\x04') && QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A copy of exactly the input, so that AddressSanitizer sees any read past its end.
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const TMoCatalogue::TLoad load = TMoCatalogue::FromBytes(bytes);
  const TMoCatalogue::TLoad again = TMoCatalogue::FromBytes(bytes);
  if (bool(load.Catalogue) != bool(again.Catalogue) ||
      (!load.Catalogue && load.Refusal != again.Refusal))
    Fail("loading the same bytes twice gave different answers");
  if (!load.Catalogue)
    return 0;
  const TMoCatalogue &catalogue = *load.Catalogue;
  if (quint64(catalogue.Count()) * 8 > size)
    Fail("more entries than the file can describe");

  for (const char *text : {"", "Close", "Settings", "\x04", "a\x04b", "\xff\xfe"})
    (void)catalogue.Lookup(QString::fromUtf8(text));
  if (catalogue.Lookup(QString()))
    Fail("the empty text has a translation");

  for (quint32 i = 0; i < catalogue.Count() && i < 256; ++i) {
    const QByteArray original = catalogue.OriginalAt(i);
    if (!IsPlainUtf8(original))
      continue;
    const QByteArray translation = catalogue.TranslationAt(i);
    const std::optional<QString> found = catalogue.Lookup(QString::fromUtf8(original));
    if (translation.isEmpty() ? found.has_value() : found != QString::fromUtf8(translation))
      Fail("an entry of the catalogue does not answer with its translation");
  }
  return 0;
}
