// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows spooler's side of the queue check: what a printer's state means for a job, and
// what the spooler says of a printer that does not exist.
#include "TestMain.h"
#include "print/UPrintQueue.h"

#include <windows.h>
#include <winspool.h>

// Checks how printer state bits, and a printer name the spooler does not know, turn into print
// queue faults. The table pairs a status word and an attribute word with the expected fault, or
// none, and needs no printer; the last test asks the running spooler.
Q_DECLARE_METATYPE(std::optional<TPrintQueueFault>)

class TestPrintQueueWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void printerStates_data() {
    // QTest wants each streamed value to have exactly its column's type, hence the uint casts on
    // the flag macros, which are plain ints, and the typed empty optional.
    QTest::addColumn<uint>("status");
    QTest::addColumn<uint>("attributes");
    QTest::addColumn<std::optional<TPrintQueueFault>>("fault");
    const std::optional<TPrintQueueFault> none;
    QTest::newRow("ready") << 0u << 0u << none;
    QTest::newRow("printing") << uint(PRINTER_STATUS_PRINTING | PRINTER_STATUS_BUSY) << 0u << none;
    QTest::newRow("paper out: prints once it has paper")
        << uint(PRINTER_STATUS_PAPER_OUT) << 0u << none;
    QTest::newRow("toner low") << uint(PRINTER_STATUS_TONER_LOW) << 0u << none;
    QTest::newRow("paused") << uint(PRINTER_STATUS_PAUSED) << 0u
                            << std::optional(TPrintQueueFault::Stopped);
    QTest::newRow("offline") << uint(PRINTER_STATUS_OFFLINE) << 0u
                             << std::optional(TPrintQueueFault::Stopped);
    QTest::newRow("in an error") << uint(PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM) << 0u
                                 << std::optional(TPrintQueueFault::Stopped);
    QTest::newRow("not available")
        << uint(PRINTER_STATUS_NOT_AVAILABLE) << 0u << std::optional(TPrintQueueFault::Stopped);
    // The two words must not be swapped: 0x400 means work offline as an attribute but printing as
    // a status, which the "printing" row expects to be no fault.
    QTest::newRow("set to work offline")
        << 0u << uint(PRINTER_ATTRIBUTE_WORK_OFFLINE | PRINTER_ATTRIBUTE_LOCAL)
        << std::optional(TPrintQueueFault::Stopped);
    // Deletion must win over the pause: paused alone gives Stopped, with pending deletion added
    // NotAccepting.
    QTest::newRow("being deleted") << uint(PRINTER_STATUS_PENDING_DELETION | PRINTER_STATUS_PAUSED)
                                   << 0u << std::optional(TPrintQueueFault::NotAccepting);
  }
  void printerStates() {
    QFETCH(uint, status);
    QFETCH(uint, attributes);
    QFETCH(std::optional<TPrintQueueFault>, fault);
    QCOMPARE(FaultOfPrinterState(status, attributes), fault);
  }

  void unknownPrinterIsGone() {
    QVERIFY(PrintSystemAnswers());
    const std::optional<TPrintQueueProblem> problem =
        CheckPrintQueue("StempoCards test printer that does not exist");
    // QVERIFY returns on failure, so the optional is dereferenced below only when it holds a
    // problem.
    QVERIFY(problem);
    QCOMPARE(problem->Fault, TPrintQueueFault::Gone);
    QCOMPARE(problem->Detail, std::string());
  }
};

STEMPO_TEST_MAIN(TestPrintQueueWindows)
#include "test_print_queue_windows.moc"
