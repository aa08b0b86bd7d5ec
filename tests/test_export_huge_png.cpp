// SPDX-License-Identifier: GPL-3.0-or-later
// A0 at 1200 dots per inch is 2.2 gigapixels, 9 GB as one image: the export holds a band at
// a time and finishes within 1 GiB of address space, with the whole page in the file. It
// compresses 6.7 GB of rows, half a minute of one core, so it is a test of its own that runs
// beside the others.
#include "TestMain.h"
#include "TestTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::Literals::StringLiterals;

class TestExportHugePng : public QObject {
  Q_OBJECT
private Q_SLOTS:
#ifdef Q_OS_UNIX
  void hugePngWithinAMemoryLimit() {
    QTemporaryDir dir;
    QFile settings(dir.filePath(u"cards.ini"_s));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    QVERIFY(settings.write("[Settings]\r\nFrontMoveX=0\r\n") > 0);
    settings.close();
    constexpr rlim_t Limit = rlim_t(1) << 30;
    TToolOptions options;
    options.Folder = dir.path();
    options.WaitMs = 280000;
    // Without a display: the export chooses the offscreen platform itself.
    options.Environment =
        EnvironmentWith({u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}, {});
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space for its own bookkeeping, so
    // there only the resident peak below holds the program to the limit.
    options.InChild = [] {
      const rlimit limit{Limit, Limit};
      setrlimit(RLIMIT_AS, &limit);
    };
#endif
    const TToolRun run =
        RunProgram({u"--export"_s, u"a0.png"_s, u"--paper"_s, u"A0"_s, u"--dpi"_s, u"1200"_s,
                    u"--layout"_s, u"5"_s, u"--settings"_s, settings.fileName()},
                   options);
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QCOMPARE(run.Err, QString());
    // The largest resident size of any program this test has run: this one alone.
    rusage children{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &children), 0);
    QVERIFY2(rlim_t(children.ru_maxrss) * 1024 < Limit,
             qPrintable(u"%1 KiB resident"_s.arg(children.ru_maxrss)));
    QFile file(dir.filePath(u"a0.png"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(24);
    QCOMPARE(head.left(16), QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"));
    // 841 × 1189 mm at 1200 dots per inch.
    QCOMPARE(qFromBigEndian<quint32>(head.constData() + 16), 39732u);
    QCOMPARE(qFromBigEndian<quint32>(head.constData() + 20), 56173u);
    QVERIFY(file.seek(file.size() - 12));
    QCOMPARE(file.read(12), QByteArray::fromHex("0000000049454E44AE426082"));
  }
#endif
};

STEMPO_TEST_MAIN(TestExportHugePng)
#include "test_export_huge_png.moc"
