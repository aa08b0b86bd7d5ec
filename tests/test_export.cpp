// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "UCapturedStderr.h"
#include "UTmpfs.h"
#include "UVersion.h"
#include "app/UCommandLine.h"
#include "app/UDisplayProbe.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UExport.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "render/UPictures.h"
#include "settings/TSettings.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the real program with a display-less environment that names a platform it
// could not use (by default): export has to choose the offscreen platform by itself.
// An empty platform leaves QT_QPA_PLATFORM unset. A window that opens by mistake is ended
// when the wait runs out, and the run counts as failed. A display can be named that does
// not answer.
TToolRun RunHeadless(const QStringList &arguments, const QString &folder,
                     const QString &platform = u"xcb"_s, int waitMs = 60000,
                     const QString &display = QString()) {
  TToolOptions options;
  options.Folder = folder;
  options.WaitMs = waitMs;
  QList<std::pair<QString, QString>> with;
  if (display.startsWith(u':'))
    with.append({u"DISPLAY"_s, display});
  else if (!display.isEmpty())
    with.append({u"WAYLAND_DISPLAY"_s, display});
  if (!platform.isEmpty())
    with.append({u"QT_QPA_PLATFORM"_s, platform});
  options.Environment =
      EnvironmentWith({u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}, with);
  return RunProgram(arguments, options);
}

// Qt's messages as the program writes them, on stderr, where Qt Test would take them into its
// log: a message of Qt's during a command is then seen beside the command's own lines.
void MessageToStderr(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
}

// The command's work done in this process, as RunCommandLine does it once it has made its
// application object, with folder as the working folder: its exit status and what it wrote
// to stderr, Qt's messages included, as a run of the program gives them. What the command
// changes for the whole process (the working folder, the application's name and version, the
// settings in use) is put back.
TToolRun RunInProcess(const QStringList &arguments, const QString &folder) {
  TToolRun run;
  const QString working = QDir::currentPath();
  const QString name = QCoreApplication::applicationName();
  const QString version = QCoreApplication::applicationVersion();
  if (!QDir::setCurrent(folder)) {
    run.Error = u"cannot work in "_s + folder;
    return run;
  }
  const auto restore = qScopeGuard([&] {
    QDir::setCurrent(working);
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
    FreeSettings();
    SetSettingsEnvironment({});
  });
  TCapturedStderr captured;
  if (!captured.IsCapturing()) {
    run.Error = u"stderr cannot be captured"_s;
    return run;
  }
  const QtMessageHandler logger = qInstallMessageHandler(MessageToStderr);
  run.Status = RunCommand(arguments);
  qInstallMessageHandler(logger);
  run.Err = captured.Text();
  return run;
}

// The words of a text, so that "1" is not found inside "11".
QStringList Words(const QString &text) {
  return text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

QString WriteSettings(const QTemporaryDir &dir) {
  const QString path = dir.filePath(u"cards.ini"_s);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write("[Settings]\r\nFrontMoveX=0\r\n");
  return path;
}

// Settings in portable mode whose background picture is picture.
QByteArray SettingsWithPicture(const QString &picture) {
  return "[Settings]\nOpacity=50\nImageName_Portable=" + picture.toUtf8() + "\n";
}

QStringList LastLine(const QString &text) {
  return {text.trimmed().split(u'\n').last()};
}

// An environment variable set (or, empty, unset) for as long as the object lives.
class TVariable {
public:
  TVariable(const char *name, const QByteArray &value)
      : Name(name)
      , Was(qEnvironmentVariableIsSet(name))
      , Old(qgetenv(name)) {
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~TVariable() {
    if (Was)
      qputenv(Name, Old);
    else
      qunsetenv(Name);
  }
  TVariable(const TVariable &) = delete;
  TVariable &operator=(const TVariable &) = delete;

private:
  const char *Name;
  bool Was;
  QByteArray Old;
};

// A Unix socket at path, listening as a compositor's does while listening is true; closed, its
// name stays behind with nobody answering. -1 when it could not be made.
int CompositorSocket(const QByteArray &path, bool listening) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= qsizetype(sizeof address.sun_path))
    return -1;
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  if (!listening) {
    ::close(fd);
    return 0;
  }
  return fd;
}

} // namespace

class TestExport : public QObject {
  Q_OBJECT

  // A row of a bad arguments table, run by run in a folder with a folder and pipes where
  // outputs are named: status 1, the exact lines on stderr, and nothing left behind.
  void RefusedArguments(const std::function<TToolRun(const QStringList &, const QString &)> &run) {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, usage);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"folder.pdf"_s));
    for (const char *pipe : {"fifo.pdf", "fifo-back.png"})
      QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QLatin1String(pipe))).constData(), 0600), 0);
    const TToolRun refused = run(arguments, dir.path());
    QVERIFY2(refused.Error.isEmpty(), qPrintable(refused.Error));
    QCOMPARE(refused.Status, 1);
    QStringList expected =
        (u"StempoCards: "_s + message.replace(u"{dir}"_s, dir.path())).split(u'\n');
    if (usage)
      expected << u"Try 'StempoCards --help' for more information."_s;
    QCOMPARE(refused.Err.trimmed().split(u'\n'), expected);
    // Nothing left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY2(QFile::exists(ProgramPath()), qPrintable(ProgramPath()));
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
      QSKIP("poppler-utils is missing");
  }

  void helpers() {
    QCOMPARE(BackPageFileName(u"/tmp/cards.png"_s), u"/tmp/cards-back.png"_s);
    QCOMPARE(BackPageFileName(u"a.b/cards.PNG"_s), u"a.b/cards-back.PNG"_s);
    QVERIFY(IsPortableSwitch(u"-portable"_s));
    QVERIFY(IsPortableSwitch(u"/PORTABLE"_s));
    QVERIFY(!IsPortableSwitch(u"--portable"_s));
    QVERIFY(!IsPortableSwitch(u"portable"_s));
  }

  void pdfOfBothPages() {
    QTemporaryDir dir;
    const QString settings = WriteSettings(dir);
    const TToolRun run = RunHeadless(
        {u"--export"_s, u"cards.pdf"_s, u"--layout"_s, u"3"_s, u"--settings"_s, settings},
        dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QString file = dir.filePath(u"cards.pdf"_s);
    const QString info = ToolOutput(u"pdfinfo"_s, {file});
    QVERIFY2(info.contains(u"Pages:           2"_s), qPrintable(info));
    QVERIFY2(info.contains(u"842 x 595"_s), qPrintable(info)); // A4 landscape
    // Text stays text: the numbers of each page are found in it.
    const auto pageWords = [&](int page) {
      return Words(ToolOutput(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s,
                                               QString::number(page), file, u"-"_s}));
    };
    const QStringList front = pageWords(1);
    const QStringList back = pageWords(2);
    for (int n = 1; n <= 23; ++n)
      QCOMPARE(front.count(QString::number(n)), 6);
    for (int n = 24; n <= 50; ++n) {
      QCOMPARE(back.count(QString::number(n)), 6);
      QVERIFY(!front.contains(QString::number(n)));
    }
    QVERIFY(!back.contains(u"1"_s));
    // Fonts are embedded, and only the glyphs used: the file stays small.
    const QString fonts = ToolOutput(u"pdffonts"_s, {file});
    const QStringList fontLines = fonts.trimmed().split(u'\n').mid(2);
    QVERIFY2(!fontLines.isEmpty(), qPrintable(fonts));
    for (const QString &line : fontLines)
      QVERIFY2(line.contains(u" yes "_s), qPrintable(fonts));
    QVERIFY2(QFileInfo(file).size() < 60 * 1024,
             qPrintable(QString::number(QFileInfo(file).size())));
  }

  // Seven pupils on the six cards of preset 3: a PDF of two sheets, front 1, back 1, front 2,
  // back 2. Each name stands once, on its own card in the list's order, the spare cards have
  // the line to write on, and every card's header has the same size.
  void classListPdf() {
    QTemporaryDir dir;
    const QStringList names{u"Anna"_s, u"Bram"_s,   u"Chloë"_s, u"Dmitri"_s,
                            u"Eva"_s,  u"Fatima"_s, u"Guus"_s};
    QVERIFY(
        WriteFile(dir.filePath(u"class.csv"_s),
                  "Nr;Naam;Klas\n" + (u"1;"_s + names.join(u";5b\n1;"_s) + u";5b\n"_s).toUtf8()));
    const TToolRun run =
        RunHeadless({u"--export"_s, u"cards.pdf"_s, u"--layout"_s, u"3"_s, u"--names"_s,
                     u"class.csv"_s, u"--settings"_s, WriteSettings(dir)},
                    dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QString file = dir.filePath(u"cards.pdf"_s);
    QCOMPARE(PdfPageCount(ReadFile(file)), 4);
    QSet<int> headerHeights;
    QStringList shown;
    for (const int page : {1, 3}) {
      const auto words = PdfWords(file, page);
      // The header's first word, once per card, gives the columns from left to right.
      QList<QRectF> cards;
      for (const auto &[word, box] : words)
        if (word == u"Stempo") {
          cards.append(box);
          headerHeights.insert(qRound(box.height() * 10));
        }
      QCOMPARE(cards.size(), 6);
      for (int k = 0; k < 6; ++k) {
        const qreal left = cards[k].left();
        const qreal right = k + 1 < 6 ? cards[k + 1].left() : 1e9;
        QString onCard;
        for (const auto &[word, box] : words)
          if (box.left() >= left - 1 && box.left() < right - 1 &&
              (names.contains(word) || word.startsWith(u'_')))
            onCard = word;
        shown.append(onCard);
      }
    }
    QCOMPARE(shown, names + QStringList(5, u"____________"_s));
    QCOMPARE(headerHeights.size(), 1);
    // The back pages carry no names.
    for (const int page : {2, 4})
      for (const auto &[word, box] : PdfWords(file, page))
        QVERIFY2(!names.contains(word), qPrintable(word));
  }

  // A name in the PDF is found as it was typed: no ligature stands for its letters in the
  // text, whatever the face draws.
  void namesSearchableInPdf() {
    QTemporaryDir dir;
    const QStringList names{u"Hoffmann"_s, u"Fiona"_s, u"Effi"_s, u"Raffl"_s};
    QVERIFY(WriteFile(dir.filePath(u"class.txt"_s), names.join(u'\n').toUtf8()));
    const TToolRun run = RunHeadless({u"--export"_s, u"cards.pdf"_s, u"--names"_s, u"class.txt"_s,
                                      u"--settings"_s, WriteSettings(dir)},
                                     dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QStringList words =
        Words(ToolOutput(u"pdftotext"_s, {dir.filePath(u"cards.pdf"_s), u"-"_s}));
    for (const QString &name : names)
      QVERIFY2(words.contains(name), qPrintable(name + u" not in "_s + words.join(u' ')));
  }

  // --name-columns takes the names from the columns it names, by heading or number; a column
  // the file does not have ends the command with one line and nothing written.
  void nameColumns_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message"); // {dir} stands for the working folder
    QTest::newRow("the headings' guess")
        << QString() << QStringList{u"Jan"_s, u"Dijk"_s} << QString();
    QTest::newRow("headings") << u"voornaam,achternaam"_s << QStringList{u"Johannes"_s, u"Dijk"_s}
                              << QString();
    QTest::newRow("a number") << u"4"_s << QStringList{u"5b"_s} << QString();
    QTest::newRow("no such heading")
        << u"Roepnaam,Groep"_s << QStringList()
        << u"The file {dir}/class.csv has no column headed \"Groep\"."_s;
    QTest::newRow("number past the last column")
        << u"5"_s << QStringList()
        << u"The file {dir}/class.csv has no column 5: its last column is 4."_s;
    QTest::newRow("an empty item")
        << u"1,,3"_s << QStringList()
        << u"--name-columns takes one to three columns separated by commas, each a "
           "heading or a number from 1, not \"1,,3\"."_s;
  }
  void nameColumns() {
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath(u"class.csv"_s),
                      "Voornaam;Roepnaam;Achternaam;Klas\nJohannes;Jan;Dijk;5b\n"));
    QStringList arguments{u"--export"_s,  u"cards.pdf"_s,  u"--names"_s,
                          u"class.csv"_s, u"--settings"_s, WriteSettings(dir)};
    if (!list.isEmpty())
      arguments << u"--name-columns"_s << list;
    const TToolRun run = RunHeadless(arguments, dir.path());
    const QString file = dir.filePath(u"cards.pdf"_s);
    if (!message.isEmpty()) {
      QCOMPARE(run.Status, 1);
      QCOMPARE(run.Err.trimmed(), u"StempoCards: "_s + message.replace(u"{dir}"_s, dir.path()));
      QVERIFY(!QFile::exists(file));
      return;
    }
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QStringList words = Words(ToolOutput(u"pdftotext"_s, {u"-l"_s, u"1"_s, file, u"-"_s}));
    const qsizetype at = words.indexOf(names.first());
    QVERIFY2(at >= 0 && words.mid(at, names.size()) == names, qPrintable(words.join(u' ')));
    for (const QString &other : {u"Johannes"_s, u"Jan"_s, u"Dijk"_s, u"5b"_s})
      QCOMPARE(words.contains(other), names.contains(other));
  }

  // A PNG export of a run writes a file per page, numbered from the second sheet on.
  void classListPngs() {
    QTemporaryDir dir;
    QString text;
    for (int i = 1; i <= 4; ++i)
      text += u"Pupil %1\n"_s.arg(i);
    QVERIFY(WriteFile(dir.filePath(u"class.txt"_s), text.toUtf8()));
    const TToolRun run =
        RunHeadless({u"--export"_s, u"cards.png"_s, u"--dpi"_s, u"20"_s, u"--names"_s,
                     u"class.txt"_s, u"--settings"_s, WriteSettings(dir)},
                    dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QStringList files = QDir(dir.path()).entryList({u"*.png"_s}, QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{u"cards-2-back.png"_s, u"cards-2.png"_s, u"cards-back.png"_s,
                                 u"cards.png"_s}));
    for (const QString &name : std::as_const(files))
      QCOMPARE(QImage(dir.filePath(name)).size(), QSize(165, 234)); // A4 at 20 dpi
  }

  // A names file that gives no class list stops the command with one line that names it,
  // and nothing is written.
  void classListBadInput_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << "missing.txt" << QByteArray();
    QTest::newRow("a folder") << "folder.txt" << QByteArray();
    QTest::newRow("a pipe") << "fifo.txt" << QByteArray();
    QTest::newRow("too large") << "large.txt" << QByteArray((1 << 20) + 1, 'a');
    QTest::newRow("binary") << "picture.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("no name at all") << "blank.txt" << QByteArray("\n  \n\t\n");
    QByteArray many;
    for (int i = 0; i <= 10000; ++i)
      many += "Pupil " + QByteArray::number(i) + "\n";
    QTest::newRow("10001 names") << "many.txt" << many;
  }
  void classListBadInput() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name == u"folder.txt")
      QVERIFY(QDir(dir.path()).mkdir(name));
    else if (name == u"fifo.txt")
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (name != u"missing.txt")
      QVERIFY(WriteFile(path, bytes));
    const TToolRun run =
        RunInProcess({u"--export"_s, u"cards.pdf"_s, u"--names"_s, name}, dir.path());
    QCOMPARE(run.Status, 1);
    const QStringList lines = run.Err.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(u"StempoCards: "_s) && lines.first().contains(path),
             qPrintable(run.Err));
    QVERIFY(!QFile::exists(dir.filePath(u"cards.pdf"_s)));
  }

  void pngPair() {
    QTemporaryDir dir;
    const TToolRun run = RunHeadless(
        {u"--export"_s, u"cards.png"_s, u"--dpi"_s, u"50"_s, u"--settings"_s, WriteSettings(dir)},
        dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QImage front(dir.filePath(u"cards.png"_s));
    const QImage back(dir.filePath(u"cards-back.png"_s));
    // A4 portrait at 50 dots per inch.
    QCOMPARE(front.size(), QSize(413, 585));
    QCOMPARE(back.size(), QSize(413, 585));
    QCOMPARE(front.dotsPerMeterX(), 1969);
    // The frame of the first column: its left edge at 86 of 2100 units, 8.6 mm.
    const int x = qRound(86 * 50 / 254.0);
    int darkest = 255;
    for (int dx = -1; dx <= 1; ++dx)
      darkest = std::min(darkest, qGray(front.pixel(x + dx, 300)));
    QVERIFY2(darkest < 128, qPrintable(QString::number(darkest)));
    QCOMPARE(front.pixel(5, 300), qRgb(255, 255, 255));
  }

  void singleSidedPngHasNoBack() {
    QTemporaryDir dir;
    const TToolRun run =
        RunHeadless({u"--export"_s, u"cards.png"_s, u"--dpi"_s, u"20"_s, u"--layout"_s, u"5"_s,
                     u"--paper"_s, u"letter"_s, u"-portable"_s},
                    dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QCOMPARE(QImage(dir.filePath(u"cards.png"_s)).size(), QSize(170, 220));
    QVERIFY(!QFile::exists(dir.filePath(u"cards-back.png"_s)));
  }

  // A large page is drawn and written in bands; every band's rows are those of the page drawn
  // whole, whatever the band's height, and the file says the resolution.
  void pngBandsMatchTheWholePage_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("bandRows"); // 0: the export's own bands, the page in one here
    QTest::newRow("20 dpi, bands of one row") << 20 << 1;
    QTest::newRow("150 dpi, bands of 97 rows") << 150 << 97;
    QTest::newRow("300 dpi, bands of 500 rows") << 300 << 500;
    QTest::newRow("300 dpi, whole") << 300 << 0;
  }
  void pngBandsMatchTheWholePage() {
    QFETCH(int, dpi);
    QFETCH(int, bandRows);
    // A picture of every colour, drawn in tiles across band edges, with text and frames.
    TSettings settings = FilelessSettings();
    QImage picture(97, 61, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x ^ y) * 11 % 256));
    ApplyOpacity(picture, 128);
    settings.BackgroundBitmap = picture;
    TFixedPaperSource paper;
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    RedrawPages(front, back, paper, PresetTable().at(2), settings);
    const QList<TPageRecord> pages = front.Pages() + back.Pages();
    QCOMPARE(pages.size(), 2);
    for (const TPageRecord &page : pages) {
      const QImage whole = RenderPng(page, dpi);
      QBuffer buffer;
      QVERIFY(buffer.open(QIODevice::WriteOnly));
      QVERIFY(bandRows == 0 ? WritePng(buffer, page, dpi)
                            : WritePng(buffer, page, dpi, qint64(whole.width()) * 4 * bandRows));
      const QImage written = QImage::fromData(buffer.data(), "PNG");
      QCOMPARE(written.size(), whole.size());
      QCOMPARE(written.dotsPerMeterX(), whole.dotsPerMeterX());
      QCOMPARE(written.dotsPerMeterY(), whole.dotsPerMeterY());
      QCOMPARE(written.convertToFormat(QImage::Format_RGB32), whole);
    }
  }

  void letterLandscapePdf() {
    QTemporaryDir dir;
    const TToolRun run = RunHeadless({u"/portable"_s, u"--export"_s, u"cards.pdf"_s, u"--paper"_s,
                                      u"Letter"_s, u"--layout"_s, u"8"_s},
                                     dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QString info = ToolOutput(u"pdfinfo"_s, {dir.filePath(u"cards.pdf"_s)});
    QVERIFY2(info.contains(u"Pages:           1"_s), qPrintable(info));
    QVERIFY2(info.contains(u"792 x 612"_s), qPrintable(info));
  }

  // Each row: the arguments, the one line that says what is wrong ({dir} stands for the
  // working folder), and whether the usage hint follows it (only for a command line that could
  // not be read).
  void badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("usage");
    const QString writeFailure = u"Unable to write to {dir}/"_s;
    QTest::newRow("unknown paper")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--paper"_s, u"A99"_s}
        << "Unknown paper \"A99\"; use a standard name such as A4, A5, Letter or Legal." << false;
    QTest::newRow("layout 11") << QStringList{u"--export"_s, u"x.pdf"_s, u"--layout"_s, u"11"_s}
                               << "--layout takes a number from 1 to 10, not \"11\"." << false;
    QTest::newRow("layout 0") << QStringList{u"--export"_s, u"x.pdf"_s, u"--layout=0"_s}
                              << "--layout takes a number from 1 to 10, not \"0\"." << false;
    QTest::newRow("layout not a number")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--layout"_s, u"three"_s}
        << "--layout takes a number from 1 to 10, not \"three\"." << false;
    QTest::newRow("dpi too small") << QStringList{u"--export"_s, u"x.png"_s, u"--dpi"_s, u"5"_s}
                                   << "--dpi takes a number from 10 to 1200, not \"5\"." << false;
    QTest::newRow("unknown option") << QStringList{u"--export"_s, u"x.pdf"_s, u"--bogus"_s}
                                    << "Unknown option 'bogus'." << true;
    QTest::newRow("unknown file type")
        << QStringList{u"--export"_s, u"x.txt"_s}
        << "The output file must end in .pdf or .png: x.txt" << false;
    QTest::newRow("no file") << QStringList{u"--export"_s} << "The option '--export' needs a value."
                             << true;
    QTest::newRow("value for a switch")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"-alignment-sheet=yes"_s}
        << "The option '-alignment-sheet' takes no value." << true;
    QTest::newRow("options without export")
        << QStringList{u"--layout"_s, u"2"_s}
        << "--layout and --custom need --export FILE or --print." << false;
    QTest::newRow("stray argument") << QStringList{u"--export"_s, u"x.pdf"_s, u"y.pdf"_s}
                                    << "Unexpected argument: y.pdf" << true;
    QTest::newRow("missing settings file")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--settings"_s, u"none.ini"_s}
        << "The settings file {dir}/none.ini does not exist." << false;
    QTest::newRow("unwritable pdf")
        << QStringList{u"--export"_s, u"no/such/folder/x.pdf"_s}
        << writeFailure + u"no/such/folder/x.pdf\nThe folder does not exist."_s << false;
    QTest::newRow("unwritable png")
        << QStringList{u"--export"_s, u"no/such/folder/x.png"_s, u"--dpi"_s, u"20"_s}
        << writeFailure + u"no/such/folder/x.png\nThe folder does not exist."_s << false;
    QTest::newRow("a folder in the way")
        << QStringList{u"--export"_s, u"folder.pdf"_s}
        << "{dir}/folder.pdf is not a regular file; nothing was written." << false;
    QTest::newRow("a pipe in the way")
        << QStringList{u"--export"_s, u"fifo.pdf"_s}
        << "{dir}/fifo.pdf is not a regular file; nothing was written." << false;
    QTest::newRow("a pipe as the back page")
        << QStringList{u"--export"_s, u"fifo.png"_s, u"--layout"_s, u"3"_s}
        << "{dir}/fifo-back.png is not a regular file; nothing was written." << false;
    const QString longName = QString(248, u'p') + u".png"_s;
    QTest::newRow("back page name too long")
        << QStringList{u"--export"_s, longName, u"--layout"_s, u"3"_s}
        << writeFailure + QString(248, u'p') + u"-back.png\nThe file name is too long."_s << false;
    QTest::newRow("empty settings file name")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--settings"_s, QString()}
        << "The option '--settings' needs a value." << true;
    QTest::newRow("empty output name")
        << QStringList{u"--export="_s} << "The option '--export' needs a value." << true;
    QTest::newRow("names without export") << QStringList{u"--names"_s, u"class.txt"_s}
                                          << "--names needs --export FILE or --print." << false;
    QTest::newRow("name columns without names")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--name-columns"_s, u"2,3"_s}
        << "--name-columns needs --names FILE." << false;
    QTest::newRow("names on the alignment sheet")
        << QStringList{u"--export"_s, u"x.pdf"_s, u"--names"_s, u"class.txt"_s,
                       u"--alignment-sheet"_s}
        << "--names and --alignment-sheet cannot be used together: the alignment sheet has no "
           "names."
        << false;
  }
  // In this process: the command's own work after its application object.
  void badArguments() { RefusedArguments(RunInProcess); }

  // The program itself, for its exit status and its stderr: a command line that cannot be
  // read, and one refused by the export's own checks.
  void badArgumentsOfTheProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("usage");
    QTest::newRow("unknown option") << QStringList{u"--export"_s, u"x.pdf"_s, u"--bogus"_s}
                                    << "Unknown option 'bogus'." << true;
    QTest::newRow("a pipe as the back page")
        << QStringList{u"--export"_s, u"fifo.png"_s, u"--layout"_s, u"3"_s}
        << "{dir}/fifo-back.png is not a regular file; nothing was written." << false;
  }
  void badArgumentsOfTheProgram() {
    RefusedArguments([](const QStringList &arguments, const QString &folder) {
      return RunHeadless(arguments, folder);
    });
  }

  // A name that is not valid UTF-8 is refused, not written under another name: Qt would
  // read its bytes as U+FFFD, whose UTF-8 makes a different name.
  void rawByteNameIsRefused() {
    QTemporaryDir dir;
    const QString other = dir.filePath(u"v\uFFFD.pdf"_s);
    QVERIFY(WriteFile(other, "someone else's"));
    const TToolRun shell = RunTool(
        u"sh"_s, {u"-c"_s, u"exec \"$0\" --export \"$(printf 'v\\376.pdf')\""_s, ProgramPath()},
        InFolder(dir.path()));
    QCOMPARE(shell.Status, 1);
    QVERIFY2(shell.Err.contains(u"is not valid text in the system's encoding"_s),
             "no message for the name");
    QCOMPARE(ReadFile(other), QByteArray("someone else's"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }

  // Two exports to one PNG pair at once take turns: each pair on the disk is one run's.
  void concurrentPngPairsDoNotMix() {
    QTemporaryDir dir;
    const QList<QStringList> layouts{{u"--layout"_s, u"3"_s},
                                     {u"--custom"_s, u"double-portrait,20,2,2"_s}};
    QList<QByteArray> pairs;
    for (const QStringList &layout : layouts) {
      const TToolRun run = RunHeadless(
          QStringList{u"--export"_s, u"x.png"_s, u"--dpi"_s, u"20"_s} + layout, dir.path());
      QCOMPARE(run.Status, 0);
      pairs << ReadFile(dir.filePath(u"x.png"_s)) + "|" + ReadFile(dir.filePath(u"x-back.png"_s));
    }
    QVERIFY(pairs[0] != pairs[1]);
    for (int round = 0; round < 12; ++round) {
      std::vector<std::unique_ptr<QProcess>> runs;
      for (const QStringList &layout : layouts)
        runs.push_back(StartTool(
            ProgramPath(), QStringList{u"--export"_s, u"x.png"_s, u"--dpi"_s, u"20"_s} + layout,
            InFolder(dir.path())));
      for (auto &process : runs)
        QCOMPARE(FinishTool(*process).Status, 0);
      const QByteArray pair =
          ReadFile(dir.filePath(u"x.png"_s)) + "|" + ReadFile(dir.filePath(u"x-back.png"_s));
      QVERIFY2(pairs.contains(pair), qPrintable(u"mixed pair in round %1"_s.arg(round)));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  }

  // An export never writes over what it reads. Each row names the output, the settings file
  // and what the settings file holds; the message names the output and the role of the file.
  void outputIsInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("role");
    QTest::newRow("pdf onto the settings file")
        << QStringList{u"--export"_s, u"cfg.pdf"_s, u"--settings"_s, u"cfg.pdf"_s}
        << "is the settings file in use";
    QTest::newRow("back page onto the settings file")
        << QStringList{u"--export"_s, u"x.png"_s, u"--settings"_s, u"x-back.png"_s}
        << "is the settings file in use";
    QTest::newRow("through a symbolic link")
        << QStringList{u"--export"_s, u"link.pdf"_s, u"--settings"_s, u"cfg.pdf"_s}
        << "is the settings file in use";
    QTest::newRow("png onto the background picture")
        << QStringList{u"--export"_s, u"bg.png"_s, u"--settings"_s, u"picture.ini"_s}
        << "is the background picture";
    QTest::newRow("through ..") << QStringList{u"--export"_s, u"sub/../bg.png"_s, u"--settings"_s,
                                               u"picture.ini"_s}
                                << "is the background picture";
    QTest::newRow("back page onto the background picture")
        << QStringList{u"--export"_s, u"bg.png"_s, u"--settings"_s, u"back.ini"_s}
        << "is the background picture";
    QTest::newRow("pdf onto the names file")
        << QStringList{u"--export"_s, u"names.pdf"_s, u"--names"_s, u"names.pdf"_s}
        << "is the class list the names are read from";
    QTest::newRow("back page onto the names file")
        << QStringList{u"--export"_s, u"x.png"_s, u"--names"_s, u"x-back.png"_s}
        << "is the class list the names are read from";
    QTest::newRow("onto the program through a link")
        << QStringList{u"--export"_s, u"program.png"_s, u"--settings"_s, u"cfg.pdf"_s}
        << "is the program itself";
  }
  void outputIsInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, role);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    const QByteArray settings("[Settings]\r\nFrontMoveX=0\r\n");
    QVERIFY(WriteFile(dir.filePath(u"cfg.pdf"_s), settings));
    QVERIFY(WriteFile(dir.filePath(u"x-back.png"_s), settings));
    QVERIFY(WriteFile(dir.filePath(u"names.pdf"_s), "Anna\nBram\n"));
    QVERIFY(QFile::link(dir.filePath(u"cfg.pdf"_s), dir.filePath(u"link.pdf"_s)));
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(dir.filePath(u"bg.png"_s)));
    QVERIFY(photo.save(dir.filePath(u"bg-back.png"_s)));
    QVERIFY(
        WriteFile(dir.filePath(u"picture.ini"_s), SettingsWithPicture(dir.filePath(u"bg.png"_s))));
    QVERIFY(WriteFile(dir.filePath(u"back.ini"_s),
                      SettingsWithPicture(dir.filePath(u"bg-back.png"_s))));
    // The program is the one running the command: here, the test's own executable.
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), dir.filePath(u"program.png"_s)));
    const auto snapshot = [&dir] {
      QStringList files;
      for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        const QFileInfo info(dir.filePath(name));
        // A link stays a link to the same, unchanged file (the program's own link would
        // otherwise have the whole program read twice a row).
        if (info.isSymLink())
          files << name + u"->"_s + info.symLinkTarget() + u' ' + QString::number(info.size()) +
                       u' ' + info.lastModified().toString(Qt::ISODateWithMs);
        else
          files << name + u'=' + QString::fromLatin1(ReadFile(info.filePath()).toBase64());
      }
      return files;
    };
    const QStringList before = snapshot();
    const TToolRun run = RunInProcess(arguments + QStringList{u"-portable"_s}, dir.path());
    QCOMPARE(run.Status, 1);
    const QString line = LastLine(run.Err).first();
    QVERIFY2(line.startsWith(u"StempoCards: The output file "_s), qPrintable(run.Err));
    QVERIFY2(line.contains(role), qPrintable(run.Err));
    QCOMPARE(snapshot(), before);
  }

  // A pipe where the background picture should be is a picture that cannot be read: the
  // export goes on without it instead of waiting for a writer that never comes.
  void pipeAsBackgroundDoesNotHang() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo.png"_s);
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(WriteFile(dir.filePath(u"cards.ini"_s), SettingsWithPicture(fifo)));
    const TToolRun run = RunHeadless(
        {u"--export"_s, u"cards.pdf"_s, u"--settings"_s, u"cards.ini"_s, u"-portable"_s},
        dir.path());
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QVERIFY(QFileInfo(dir.filePath(u"cards.pdf"_s)).size() > 0);
  }

  // A background picture that cannot be used leaves the pages without it and says why in one
  // line of ours, with nothing of the image libraries' own words beside it.
  void unusableBackgroundIsOneLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the picture is missing
    QTest::addColumn<QString>("reason");   // empty: the picture is drawn; %s: its path
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      small.save(&buffer, "png");
    }
    QByteArray huge;
    {
      QImage image(20000, 20000, QImage::Format_Mono);
      image.fill(0);
      QBuffer buffer(&huge);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "png");
    }
    const QByteArray jpeg = JpegOf(QuadrantPicture());
    const QString unreadable =
        u"The picture file %s is damaged or is not the kind of picture its extension names."_s;
    QTest::newRow("good png") << "good.png" << png << QString();
    QTest::newRow("good jpeg") << "good.jpg" << jpeg << QString();
    QTest::newRow("bmp named png") << "bmp.png" << QByteArray("BM\0\0\0\0", 6) << unreadable;
    QTest::newRow("text named png") << "text.png" << QByteArray("not a picture") << unreadable;
    QTest::newRow("truncated png") << "cut.png" << png.left(png.size() / 2) << unreadable;
    QTest::newRow("text named jpg") << "text.jpg" << QByteArray("not a picture") << unreadable;
    // Mostly picture data, so that the cut falls among the pixels, not in the header.
    QImage noise(128, 128, QImage::Format_RGB32);
    quint32 state = 7;
    for (int y = 0; y < noise.height(); ++y)
      for (int x = 0; x < noise.width(); ++x)
        noise.setPixel(x, y, state = state * 1664525u + 1013904223u);
    const QByteArray noisyJpeg = JpegOf(noise);
    QTest::newRow("truncated jpeg") << "cut.jpg" << noisyJpeg.left(noisyJpeg.size() * 3 / 4)
                                    << u"The picture file is damaged or incomplete."_s;
    QTest::newRow("20000 × 20000 png")
        << "huge.png" << huge
        << u"The picture is too large (20000 × 20000 pixels); use a picture of at "
           "most 24 megapixels."_s;
    QTest::newRow("missing") << "missing.png" << QByteArray() << u"The file does not exist."_s;
  }
  void unusableBackgroundIsOneLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString picture = dir.filePath(name);
    if (!bytes.isEmpty())
      QVERIFY(WriteFile(picture, bytes));
    QVERIFY(WriteFile(dir.filePath(u"cards.ini"_s), SettingsWithPicture(picture)));
    const TToolRun run =
        RunHeadless({u"--export"_s, u"cards.png"_s, u"--dpi"_s, u"20"_s, u"--layout"_s, u"5"_s,
                     u"--settings"_s, u"cards.ini"_s, u"-portable"_s},
                    dir.path());
    QCOMPARE(run.Status, 0);
    const QString shown = QDir::toNativeSeparators(picture);
    QCOMPARE(run.Err, reason.isEmpty()
                          ? QString()
                          : u"StempoCards: The background picture %1 is not drawn. "_s.arg(shown) +
                                QString(reason).replace(u"%s"_s, shown) + u'\n');
    // The picture shows through the page's white where it is drawn, and only there.
    const QImage page(dir.filePath(u"cards.png"_s));
    QVERIFY(!page.isNull());
    bool coloured = false;
    for (int y = 0; y < page.height() && !coloured; ++y)
      for (int x = 0; x < page.width() && !coloured; ++x) {
        const QRgb pixel = page.pixel(x, y);
        coloured = qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
      }
    QCOMPARE(coloured, reason.isEmpty());
  }

  // A settings file the user names is read in full or the export stops; the defaults never
  // stand in for it silently.
  void namedSettingsFileMustBeRead_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "none.ini"
                             << "does not exist";
    QTest::newRow("folder") << "folder.ini"
                            << "cannot be read";
    QTest::newRow("pipe") << "fifo.ini"
                          << "cannot be read";
    QTest::newRow("device") << "device.ini"
                            << "cannot be read";
    QTest::newRow("/proc file") << "/proc/self/status"
                                << "cannot be read";
    QTest::newRow("over the size limit") << "large.ini"
                                         << "larger than 4 MiB";
  }
  void namedSettingsFileMustBeRead() {
    QFETCH(QString, settings);
    QFETCH(QString, says);
    QTemporaryDir dir;
    if (settings == u"device.ini") {
      // A device of the test's own: the null device's numbers, in the test's folder.
      STEMPO_REQUIRE_ROOT("making a device node");
      QCOMPARE(::mknod(QFile::encodeName(dir.filePath(settings)).constData(), S_IFCHR | 0600,
                       makedev(1, 3)),
               0);
    }
    QVERIFY(QDir(dir.path()).mkdir(u"folder.ini"_s));
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(u"fifo.ini"_s)).constData(), 0600) == 0);
    {
      QFile large(dir.filePath(u"large.ini"_s));
      QVERIFY(large.open(QIODevice::WriteOnly));
      large.write("[Settings]\nOpacity=10\n");
      QVERIFY(large.resize((4 << 20) + 1));
    }
    const TToolRun run =
        RunInProcess({u"--export"_s, u"cards.pdf"_s, u"--settings"_s, settings}, dir.path());
    QCOMPARE(run.Status, 1);
    const QString line = LastLine(run.Err).first();
    QVERIFY2(line.startsWith(u"StempoCards: The settings file "_s), qPrintable(line));
    QVERIFY2(line.contains(QDir::toNativeSeparators(QFileInfo(settings).fileName())) &&
                 line.contains(says),
             qPrintable(line));
    QVERIFY(!QFile::exists(dir.filePath(u"cards.pdf"_s)));
  }

  // A full disk: the old export stays byte for byte, and the run fails.
  void fullDiskKeepsOldExport_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("pdf") << "o.pdf" << QStringList{u"o.pdf"_s};
    QTest::newRow("png pair") << "o.png" << QStringList{u"o.png"_s, u"o-back.png"_s};
  }
  void fullDiskKeepsOldExport() {
    QFETCH(QString, output);
    QFETCH(QStringList, files);
    TSmallTmpfs disk(512);
    STEMPO_REQUIRE_TMPFS(disk);
    for (const QString &file : files)
      QVERIFY(WriteFile(disk.FilePath(file), "old " + file.toUtf8()));
    QVERIFY(disk.Fill());
    const TToolRun run = RunHeadless(
        {u"--export"_s, output, u"--layout"_s, u"3"_s, u"--dpi"_s, u"100"_s, u"-portable"_s},
        disk.FilePath(QString()));
    QCOMPARE(run.Status, 1);
    // Our sentence and its reason alone: nothing of the PNG library's own ("libpng
    // error: Write Error").
    QVERIFY2(run.Err.startsWith(u"StempoCards: Unable to write to "_s) && run.Err.count(u'\n') == 2,
             qPrintable(run.Err));
    QCOMPARE(LastLine(run.Err), QStringList{u"The disk is full."_s});
    for (const QString &file : files)
      QCOMPARE(ReadFile(disk.FilePath(file)), "old " + file.toUtf8());
    QCOMPARE(QDir(disk.FilePath(QString())).entryList(QDir::Files | QDir::Hidden).size(),
             files.size() + 1);
  }

  void helpAndVersion() {
    QTemporaryDir dir;
    for (const QString &option : {u"--help"_s, u"--help-all"_s}) {
      const TToolRun help = RunHeadless({option}, dir.path());
      QCOMPARE(help.Status, 0);
      for (const char *text : {"--export", "--layout", "--paper", "--settings", "--dpi",
                               "--help-all", "-portable", "Without options, opens the window"})
        QVERIFY2(help.Out.contains(QLatin1String(text)), qPrintable(help.Out));
    }
    const TToolRun version = RunHeadless({u"--version"_s}, dir.path());
    QCOMPARE(version.Status, 0);
    QCOMPARE(version.Out.trimmed(), QStringLiteral("StempoCards " STEMPO_VERSION));
  }

  // A terminal session without a runtime folder: Qt's note on it is not the user's
  // business, and an export that succeeds says nothing.
  void quietOnTheTerminal() {
    QTemporaryDir dir;
    const TToolRun run =
        RunProgram({u"--export"_s, u"x.pdf"_s},
                   WithEnvironment(EnvironmentWith({u"XDG_RUNTIME_DIR"_s, u"DISPLAY"_s,
                                                    u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}),
                                   dir.path()));
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Err, QString());
    QVERIFY(QFileInfo(dir.filePath(u"x.pdf"_s)).size() > 0);
  }

  // The help speaks one language: the parser's own headings come from Qt's catalogue of
  // the language our texts are in.
  void helpSpeaksOneLanguage() {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_s))
      QSKIP("Qt's German catalogue (qt6-translations-l10n) is missing");
    const TToolRun run =
        RunProgram({u"--help"_s},
                   WithEnvironment(EnvironmentWith({u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s,
                                                    u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s},
                                                   {{u"LANG"_s, u"de_DE.UTF-8"_s}})));
    QVERIFY2(run.Error.isEmpty(), qPrintable(run.Error));
    const QStringList lines = run.Out.split(u'\n');
    QVERIFY2(lines.first().startsWith(u"Aufruf: "_s), qPrintable(lines.first()));
    QVERIFY(lines.contains(u"Optionen:"_s));
    QVERIFY(lines.contains(
        u"  -h, -?, --help                        Diese Hilfe anzeigen und beenden."_s));
  }

  // What the command line does when it is not export or print: errors are told before any
  // window and before the missing display; without a display the window is not tried.
  void windowCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("errorLines");
    const QString hint = u"Try 'StempoCards --help' for more information."_s;
    const QString noDisplay =
        u"StempoCards: no display: use --export or --print, or start a graphical session"_s;
    QTest::newRow("mistyped option, no display")
        << QStringList{u"--exprt"_s, u"o.pdf"_s} << QString() << QString()
        << QStringList{u"StempoCards: Unknown option 'exprt'."_s, hint};
    QTest::newRow("mistyped option, a display")
        << QStringList{u"--exprt"_s, u"o.pdf"_s} << u"offscreen"_s << QString()
        << QStringList{u"StempoCards: Unknown option 'exprt'."_s, hint};
    QTest::newRow("single dash, portable kept")
        << QStringList{u"/Portable"_s, u"-exprt"_s} << u"offscreen"_s << QString()
        << QStringList{u"StempoCards: Unknown option 'exprt'."_s, hint};
    QTest::newRow("stray word") << QStringList{u"cards"_s} << u"offscreen"_s << QString()
                                << QStringList{u"StempoCards: Unexpected argument: cards"_s, hint};
    QTest::newRow("no display") << QStringList() << QString() << QString()
                                << QStringList{noDisplay};
    QTest::newRow("X11 named, no display")
        << QStringList{u"-PORTABLE"_s} << u"xcb"_s << QString() << QStringList{noDisplay};
    QTest::newRow("layout without export or print")
        << QStringList{u"--layout"_s, u"2"_s} << u"offscreen"_s << QString()
        << QStringList{u"StempoCards: --layout and --custom need --export FILE or --print."_s};
    QTest::newRow("missing settings file for the window")
        << QStringList{u"--settings"_s, u"none.ini"_s} << u"offscreen"_s << QString()
        << QStringList{u"StempoCards: The settings file <dir>/none.ini does not exist."_s};
    // Reading a settings file measures its fonts, which needs a GUI application object
    // even when there is no display; a display that is named but does not answer is none.
    QTest::newRow("settings file, no display") << QStringList{u"--settings"_s, u"s.ini"_s}
                                               << QString() << QString() << QStringList{noDisplay};
    QTest::newRow("empty settings file, no display")
        << QStringList{u"--settings"_s, u"empty.ini"_s} << QString() << QString()
        << QStringList{noDisplay};
    QTest::newRow("X server named but gone") << QStringList{u"--settings"_s, u"s.ini"_s}
                                             << QString() << u":3999"_s << QStringList{noDisplay};
    QTest::newRow("X11 asked for on the command line, server gone")
        << QStringList{u"-platform"_s, u"xcb"_s} << QString() << u":3999"_s
        << QStringList{noDisplay};
    QTest::newRow("Wayland named but gone")
        << QStringList() << u"wayland"_s << u"stempo-gone"_s << QStringList{noDisplay};
  }
  void windowCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QStringList, errorLines);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath(u"s.ini"_s), "[Settings]\n"));
    QVERIFY(WriteFile(dir.filePath(u"empty.ini"_s), QByteArray()));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    const TToolRun run = RunHeadless(arguments, dir.path(), platform, 60000, display);
    QCOMPARE(run.Status, 1);
    QStringList lines = run.Err.trimmed().split(u'\n');
    // Qt's own notes (such as a missing runtime folder) may come first.
    lines = lines.mid(lines.size() - qMin(lines.size(), errorLines.size()));
    errorLines.replaceInStrings(u"<dir>"_s, QFileInfo(dir.path()).canonicalFilePath());
    QCOMPARE(lines, errorLines);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
  }

  // A Wayland session without X11 is a display when its compositor's socket answers: the
  // window is not refused for want of DISPLAY. A socket nobody listens on is none.
  void waylandDisplay_data() {
    QTest::addColumn<QString>("platform");      // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("socket");        // live, closed or missing
    QTest::addColumn<bool>("byFullPath");       // WAYLAND_DISPLAY names the whole path
    QTest::addColumn<bool>("runtimeDirectory"); // XDG_RUNTIME_DIR is set
    QTest::addColumn<bool>("display");
    QTest::newRow("live socket, no platform named") << ""
                                                    << "live" << false << true << true;
    QTest::newRow("live socket, Wayland named") << "wayland"
                                                << "live" << false << true << true;
    QTest::newRow("live socket, Wayland then X11 named") << "wayland;xcb"
                                                         << "live" << false << true << true;
    QTest::newRow("live socket by its full path") << ""
                                                  << "live" << true << false << true;
    QTest::newRow("live socket, X11 named") << "xcb"
                                            << "live" << false << true << false;
    QTest::newRow("nobody listening") << ""
                                      << "closed" << false << true << false;
    QTest::newRow("no socket of that name") << "wayland"
                                            << "missing" << false << true << false;
    QTest::newRow("no runtime folder") << ""
                                       << "live" << false << false << false;
  }
  void waylandDisplay() {
    QFETCH(QString, platform);
    QFETCH(QString, socket);
    QFETCH(bool, byFullPath);
    QFETCH(bool, runtimeDirectory);
    QFETCH(bool, display);
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    const QByteArray name = "wayland-stempo";
    const QByteArray path = QFile::encodeName(runtime.filePath(QString::fromLatin1(name)));
    int fd = 0;
    if (socket != QLatin1String("missing"))
      fd = CompositorSocket(path, socket == QLatin1String("live"));
    QVERIFY2(fd >= 0, strerror(errno));
    const auto closeSocket = qScopeGuard([fd] {
      if (fd > 0)
        ::close(fd);
    });
    const TVariable x11("DISPLAY", QByteArray());
    const TVariable named("WAYLAND_DISPLAY", byFullPath ? path : name);
    const TVariable folder("XDG_RUNTIME_DIR",
                           runtimeDirectory ? QFile::encodeName(runtime.path()) : QByteArray());
    const TVariable chosen("QT_QPA_PLATFORM", platform.toLatin1());
    char program[] = "StempoCards";
    char *argv[] = {program, nullptr};
    QCOMPARE(HasDisplay(1, argv), display);
  }

  // The window takes --settings FILE as its settings file, for reading and for saving.
  void windowSettingsFile() {
    QTemporaryDir dir;
    const QString settings = WriteSettings(dir);
    QVERIFY(!CheckWindowArguments({u"-portable"_s, u"--settings"_s, settings}));
    QCOMPARE(GetSettings().IniPath(), settings);
    FreeSettings();
    SetSettingsEnvironment({});
    QCOMPARE(CheckWindowArguments({u"--dpi"_s, u"20"_s}), 1);
  }
};

STEMPO_TEST_MAIN(TestExport)
#include "test_export.moc"
