// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "i18n/UMoCatalogue.h"

#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

// Checks that TMoCatalogue reads a compiled gettext catalogue correctly and refuses a damaged one
// with the expected reason. The inputs are built with msgfmt through the fixture, or by hand where
// msgfmt would not write such a file. Base gives one small valid catalogue; the refusal rows
// overwrite a few bytes of a copy, so that a single rule is broken and the reason can be compared.
// The helpers that find those bytes read little-endian words, so they fit Base's output but not a
// big-endian catalogue. TMoRefusal is registered as a metatype because it is a column of the test
// data.
Q_DECLARE_METATYPE(TMoRefusal)

namespace {

// Header, then "Close", "Open", "Save": four entries, little-endian, with a hash table.
QByteArray Base() {
  // The static keeps the result, so msgfmt runs once. The byte order is forced because WordAt and
  // WithWord assume it on every host.
  static const QByteArray mo = fixture::Msgfmt(
      fixture::PoText(
          {{u"Close"_s, u"Sluiten"_s}, {u"Open"_s, u"Openen"_s}, {u"Save"_s, u"Opslaan"_s}}),
      {u"--endianness=little"_s});
  return mo;
}

// There is no bounds check: offset + 4 must lie within mo.
quint32 WordAt(const QByteArray &mo, qsizetype offset) {
  return qFromLittleEndian<quint32>(mo.constData() + offset);
}

// The array comes in by value and data() detaches it, so patching leaves the caller's bytes, and
// the static in Base, as they were.
QByteArray WithWord(QByteArray mo, qsizetype offset, quint32 value) {
  qToLittleEndian(value, mo.data() + offset);
  return mo;
}

// Offsets of the fields of the fixed part, and of entry i's descriptor in a string table.
constexpr qsizetype CountField = 8, OriginalsField = 12, TranslationsField = 16;
constexpr qsizetype HashSizeField = 20, HashOffsetField = 24;
// Gives the position of entry i's descriptor: its length word, with the offset of the text 4 bytes
// further on. The start of the table is read from the file itself; with a table at 28, entry 1 is
// at 36. i is not checked against the count.
qsizetype Original(const QByteArray &mo, int i) {
  return WordAt(mo, OriginalsField) + 8 * i;
}
qsizetype Translation(const QByteArray &mo, int i) {
  return WordAt(mo, TranslationsField) + 8 * i;
}

// Exchanges two 8-byte descriptors. The first is saved before it is overwritten, and equal lengths
// keep every other offset in the file valid.
QByteArray Swapped(QByteArray mo, qsizetype a, qsizetype b) {
  const QByteArray first = mo.mid(a, 8);
  mo.replace(a, 8, mo.mid(b, 8));
  mo.replace(b, 8, first);
  return mo;
}

// Originals that all point into one long text, each a suffix of the one before, so that each
// is greater than the one before: sorted, but comparing them all would take quadratic time.
QByteArray OverlappingOriginals() {
  constexpr quint32 count = 2000;
  constexpr quint32 tables = 28;
  // 28 + 2 * 8 * 2000 = 32028: the texts start right after both tables.
  constexpr quint32 text = tables + 2 * 8 * count;
  const QByteArray body = QByteArray(4000, 'a') + "b" + QByteArray(1, '\0');
  // Zeros leave the revision at 0 and the hash table at size 0, so those fields give no other
  // ground for refusal.
  QByteArray mo(text, '\0');
  mo += body;
  mo = WithWord(mo, 0, 0x950412de);
  mo = WithWord(mo, CountField, count);
  mo = WithWord(mo, OriginalsField, tables);
  mo = WithWord(mo, TranslationsField, tables + 8 * count);
  for (quint32 i = 0; i < count; ++i) {
    // Text i starts i bytes later and is i bytes shorter, so they all end at the same NUL: entry 0
    // has 4001 bytes, entry 1999 has 2002. Fewer a's before the b makes the greater text.
    const quint32 length = quint32(body.size()) - 1 - i;
    for (const quint32 table : {tables, tables + 8 * count}) {
      mo = WithWord(mo, table + 8 * i, length);
      mo = WithWord(mo, table + 8 * i + 4, text + i);
    }
  }
  return mo;
}

} // namespace

class TestMoCatalogue : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // If this fails, QtTest skips the other tests; refused_data would otherwise read words from an
  // empty array.
  void initTestCase() { QVERIFY2(!Base().isEmpty(), "msgfmt did not build the base catalogue"); }

  void lookups() {
    const QString po = fixture::PoText({{u"Close"_s, u"Schließen"_s},
                                        {u"Name:"_s, u"Naam:"_s},
                                        {u"Untranslated"_s, QString()}}) +
                       u"msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Öffnen (Menü)\"\n\n"
                       "msgctxt \"button\"\nmsgid \"Save\"\nmsgstr \"Speichern (Knopf)\"\n\n"
                       "msgid \"Save\"\nmsgstr \"Speichern\"\n\n"
                       "msgid \"%d card\"\nmsgid_plural \"%d cards\"\n"
                       "msgstr[0] \"%d Karte\"\nmsgstr[1] \"%d Karten\"\n\n"_s;
    const TMoCatalogue::TLoad load = TMoCatalogue::FromBytes(fixture::Msgfmt(po));
    QVERIFY(load.Catalogue);
    const TMoCatalogue &c = *load.Catalogue;
    QCOMPARE(c.Lookup(u"Close"_s), u"Schließen"_s);
    QCOMPARE(c.Lookup(u"Name:"_s), u"Naam:"_s);
    // "Save" is in the file with and without a context; the plain entry has to answer, not
    // "Speichern (Knopf)".
    QCOMPARE(c.Lookup(u"Save"_s), u"Speichern"_s);
    // A context entry never answers, not even for its own text.
    QCOMPARE(c.Lookup(u"Open"_s), std::nullopt);
    // This is the key as the file stores it: msgfmt joins context and text with byte 4.
    QCOMPARE(c.Lookup(u"menu\x04Open"_s), std::nullopt);
    // A plural entry answers with its first form; its plural text is no key.
    QCOMPARE(c.Lookup(u"%d card"_s), u"%d Karte"_s);
    QCOMPARE(c.Lookup(u"%d cards"_s), std::nullopt);
    // The file stores both forms as one original with a NUL between them, so this is that entry's
    // full stored text.
    QCOMPARE(c.Lookup(QString(u"%d card"_s + QChar(0) + u"%d cards"_s)), std::nullopt);
    // The header is no translation of the empty text; unknown texts have none.
    QCOMPARE(c.Lookup(QString()), std::nullopt);
    QCOMPARE(c.Lookup(u"Untranslated"_s), std::nullopt);
    QCOMPARE(c.Lookup(u"Clos"_s), std::nullopt);
    QCOMPARE(c.Lookup(u"Closes"_s), std::nullopt);
    QCOMPARE(c.Lookup(u"close"_s), std::nullopt);
    // Entries in the file's order: the header first, the originals up to their first NUL.
    QCOMPARE(c.OriginalAt(0), QByteArray());
    QVERIFY(c.TranslationAt(0).contains("charset=UTF-8"));
    // '%' sorts before the letters, so the plural entry comes straight after the header.
    QCOMPARE(c.OriginalAt(1), QByteArray("%d card"));
    QCOMPARE(c.TranslationAt(1), QByteArray("%d Karte"));
    // Count() is one past the last entry and gives an empty text.
    QCOMPARE(c.OriginalAt(c.Count()), QByteArray());
  }

  void everyEntryIsFound() {
    // Enough entries for a deep bisection, including texts that are prefixes of others and
    // bytes above 0x7f.
    fixture::TEntries entries;
    for (int i = 0; i < 300; ++i)
      entries.append({u"text %1"_s.arg(i), u"tekst %1"_s.arg(i)});
    entries.append({u"text"_s, u"tekst"_s});
    // In UTF-8 these two start with 0xC3 and 0xC5. Compared as signed bytes they would sort before
    // ASCII, and the bisection would go the wrong way.
    entries.append({u"Überschrift"_s, u"Kop"_s});
    entries.append({u"ŉ"_s, u"n"_s});
    const TMoCatalogue::TLoad load =
        TMoCatalogue::FromBytes(fixture::Msgfmt(fixture::PoText(entries)));
    QVERIFY(load.Catalogue);
    // The 303 entries plus the header make 304.
    QCOMPARE(load.Catalogue->Count(), quint32(entries.size() + 1));
    for (const auto &[id, str] : entries)
      QCOMPARE(load.Catalogue->Lookup(id), str);
  }

  void accepted_data() {
    QTest::addColumn<QByteArray>("mo");
    const QString po = fixture::PoText({{u"Close"_s, u"Sluiten"_s}});
    const QByteArray big = fixture::Msgfmt(po, {u"--endianness=big"_s});
    // Makes sure msgfmt really wrote big-endian; otherwise the row would just repeat the
    // little-endian one.
    QCOMPARE(big.left(4), QByteArray("\x95\x04\x12\xde"));
    QTest::newRow("big-endian") << big;
    QTest::newRow("little-endian") << fixture::Msgfmt(po, {u"--endianness=little"_s});
    QTest::newRow("no hash table") << fixture::Msgfmt(po, {u"--no-hash"_s});
    QTest::newRow("major revision 1")
        << WithWord(fixture::Msgfmt(po, {u"--endianness=little"_s}), 4, 0x00010001);
    QTest::newRow("charset in lower case")
        << fixture::Msgfmt(fixture::PoText({{u"Close"_s, u"Sluiten"_s}}, u"utf-8"_s));
  }
  void accepted() {
    QFETCH(QByteArray, mo);
    const TMoCatalogue::TLoad load = TMoCatalogue::FromBytes(mo);
    QVERIFY(load.Catalogue);
    QCOMPARE(load.Catalogue->Lookup(u"Close"_s), u"Sluiten"_s);
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("mo");
    QTest::addColumn<TMoRefusal>("refusal");
    const QByteArray mo = Base();
    const qsizetype size = mo.size();
    // Offset plus length of entry 1, which is where the NUL after "Close" stands.
    const qsizetype secondText = WordAt(mo, Original(mo, 1) + 4) + WordAt(mo, Original(mo, 1));

    QTest::newRow("empty") << QByteArray() << TMoRefusal::TooShort;
    QTest::newRow("cut in the fixed part") << mo.left(20) << TMoRefusal::TooShort;
    // 40 bytes hold the fixed part of 28, but not a table of four descriptors, 32 bytes, after it.
    QTest::newRow("cut in the tables") << mo.left(40) << TMoRefusal::TableOutsideFile;
    QTest::newRow("cut in the texts") << mo.left(size - 3) << TMoRefusal::StringOutsideFile;
    QTest::newRow("wrong magic") << WithWord(mo, 0, 0x12345678) << TMoRefusal::BadMagic;
    QTest::newRow("text file") << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain\"\n")
                               << TMoRefusal::BadMagic;
    QTest::newRow("major revision 2") << WithWord(mo, 4, 0x00020000) << TMoRefusal::UnknownRevision;
    // In 32 bits 8 * 0xffffffff is 0xfffffff8, and a table at 28 would then seem to end at 20,
    // inside the file.
    QTest::newRow("huge count") << WithWord(mo, CountField, 0xffffffff)
                                << TMoRefusal::TableOutsideFile;
    QTest::newRow("count one too many")
        << WithWord(mo, CountField, quint32(size / 8)) << TMoRefusal::TableOutsideFile;
    QTest::newRow("originals past the end")
        << WithWord(mo, OriginalsField, quint32(size)) << TMoRefusal::TableOutsideFile;
    // 0xfffffff8 + 4 * 8 wraps to 24 in 32 bits.
    QTest::newRow("translations offset wraps")
        << WithWord(mo, TranslationsField, 0xfffffff8) << TMoRefusal::TableOutsideFile;
    QTest::newRow("hash table past the end")
        << WithWord(mo, HashOffsetField, quint32(size)) << TMoRefusal::HashTableOutsideFile;
    // 4 * 0xffffffff wraps to 0xfffffffc in 32 bits, which would put the end 4 bytes before the
    // table's own start.
    QTest::newRow("huge hash table")
        << WithWord(mo, HashSizeField, 0xffffffff) << TMoRefusal::HashTableOutsideFile;
    QTest::newRow("text offset past the end")
        << WithWord(mo, Original(mo, 1) + 4, quint32(size)) << TMoRefusal::StringOutsideFile;
    // offset + length + 1 wraps to offset in 32 bits.
    QTest::newRow("text length wraps")
        << WithWord(mo, Original(mo, 1), 0xffffffff) << TMoRefusal::StringOutsideFile;
    QTest::newRow("translation past the end")
        << WithWord(mo, Translation(mo, 2), quint32(size)) << TMoRefusal::StringOutsideFile;
    QByteArray unterminated = mo;
    unterminated[secondText] = 'x';
    QTest::newRow("missing NUL") << unterminated << TMoRefusal::StringNotTerminated;
    // Both tables are swapped alike, so each original keeps its translation and only the order is
    // wrong.
    QTest::newRow("unsorted originals") << Swapped(Swapped(mo, Original(mo, 1), Original(mo, 2)),
                                                   Translation(mo, 1), Translation(mo, 2))
                                        << TMoRefusal::OriginalsNotSorted;
    // Entry 2 gets the length and offset of entry 1, so "Close" stands there twice: the order must
    // be strictly rising.
    QTest::newRow("duplicate original")
        << WithWord(WithWord(mo, Original(mo, 2), WordAt(mo, Original(mo, 1))), Original(mo, 2) + 4,
                    WordAt(mo, Original(mo, 1) + 4))
        << TMoRefusal::OriginalsNotSorted;
    QTest::newRow("overlapping originals") << OverlappingOriginals() << TMoRefusal::StringsOverlap;
    QTest::newRow("not UTF-8") << fixture::Msgfmt(fixture::PoText({{u"Close"_s, u"Sluiten"_s}},
                                                                  u"ISO-8859-1"_s))
                               << TMoRefusal::NotUtf8;
    QTest::newRow("no header") << fixture::Msgfmt(u"msgid \"Close\"\nmsgstr \"Sluiten\"\n"_s)
                               << TMoRefusal::NotUtf8;
    // The charset name has to match as a whole, not just by its beginning.
    QTest::newRow("charset UTF-8x")
        << fixture::Msgfmt(fixture::PoText({{u"Close"_s, u"Sluiten"_s}}, u"UTF-8x"_s))
        << TMoRefusal::NotUtf8;
    // Zeros would fail the magic number too, so this row also shows that the size is judged first.
    QTest::newRow("too large") << QByteArray(TMoCatalogue::MaximumFileSize + 1, '\0')
                               << TMoRefusal::TooLarge;
  }
  void refused() {
    QFETCH(QByteArray, mo);
    QFETCH(TMoRefusal, refusal);
    const TMoCatalogue::TLoad load = TMoCatalogue::FromBytes(mo);
    QVERIFY(!load.Catalogue);
    QCOMPARE(load.Refusal, refusal);
  }

  void everyCutIsRefused() {
    const QByteArray mo = Base();
    // The whole file must load first, or the refusals below would say nothing about the cuts.
    QVERIFY(TMoCatalogue::FromBytes(mo).Catalogue);
    for (qsizetype n = 0; n < mo.size(); ++n)
      QVERIFY2(!TMoCatalogue::FromBytes(mo.left(n)).Catalogue, qPrintable(QString::number(n)));
  }

  void files() {
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.mo"_s);
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Base());
    // Closing flushes the buffered bytes, so that FromFile finds the complete file.
    file.close();
    const TMoCatalogue::TLoad load = TMoCatalogue::FromFile(good);
    QVERIFY(load.Catalogue);
    QCOMPARE(load.Catalogue->Lookup(u"Save"_s), u"Opslaan"_s);

    QCOMPARE(TMoCatalogue::FromFile(dir.filePath(u"none.mo"_s)).Refusal, TMoRefusal::Unreadable);
    QCOMPARE(TMoCatalogue::FromFile(dir.path()).Refusal, TMoRefusal::Unreadable);
    // A file too large is refused from its size, without reading it (it is sparse here).
    QFile huge(dir.filePath(u"huge.mo"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size to be refused.
    QVERIFY(huge.resize(TMoCatalogue::MaximumFileSize + 1));
    huge.close();
    const TMoCatalogue::TLoad big = TMoCatalogue::FromFile(huge.fileName());
    QVERIFY(!big.Catalogue);
    QCOMPARE(big.Refusal, TMoRefusal::TooLarge);
  }
};

STEMPO_TEST_MAIN(TestMoCatalogue)
#include "test_mo_catalogue.moc"
