// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UPrintDialogs.h"

#include "i18n/UTranslate.h"
#include "print/UPrinterOptions.h"
#include "print/UPrinterPaperSource.h"
#include "print/UTurnStackDialogs.h"
#include "widgets/UFitTexts.h"
#include "widgets/UTempActions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The options tab of Qt's dialog offers a page set (odd or even), page ranges and
// reverse order whatever the dialog's options say. Every job is one sheet: "even
// pages" of it is an empty job that stops the queue, so these are hidden and, should
// one get through all the same, undone.
const char *const PageChoiceWidgets[] = {"gbPrintRange", "pageSetLabel", "pageSetCombo", "reverse"};

// Qt sets up the dialog's widgets as it shows it, so they are hidden after that.
class TPrintDialog : public QPrintDialog {
public:
  using QPrintDialog::QPrintDialog;
  void setVisible(bool visible) override {
    QPrintDialog::setVisible(visible);
    if (visible)
      for (const char *name : PageChoiceWidgets)
        for (QWidget *widget : findChildren<QWidget *>(QLatin1String(name)))
          widget->hide();
  }
};

void PrintEveryPageInOrder(QPrinter &printer) {
  printer.setPrintRange(QPrinter::AllPages);
  printer.setPageOrder(QPrinter::FirstPageFirst);
  // What the dialog's printer properties chose of pages per sheet or scaling goes too (every
  // job says so again as it goes out).
  PrintSheetsAsRecorded(printer);
}

} // namespace

TPrintDialogAnswer TQtPrintDialogs::ExecPrint(QPrinter &printer, int copies, bool collate) {
  // The command's busy cursor stays on for the whole command, but over the dialog
  // the user needs the arrow; this guard stacks on it and gives it back.
  const auto arrow = WaitCursor(Qt::ArrowCursor);
  printer.setCopyCount(copies);
  printer.setCollateCopies(collate);
  printer.setPrintRange(QPrinter::AllPages);
  // Both sides of a double-sided layout in one job where the printer can: chosen by
  // default, and the user may switch it off. The program picks the edge itself.
  printer.setDuplex(DuplexOffered && CanPrintTwoSided(printer) ? QPrinter::DuplexLongSide
                                                               : QPrinter::DuplexNone);
  // Whether the user chose a side setting in the dialog; outlives the dialog's connections.
  bool sidesChosen = false;
  TPrintDialog dialog(&printer, Parent);
  // All pages only; printing to a PDF file stays, for a user without a printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // Qt's own box of two-sided choices; for a printer without a duplex unit Qt
  // disables its choices itself.
  if (auto *duplex = dialog.findChild<QWidget *>(u"duplex"_s))
    duplex->setVisible(DuplexOffered);
  // Another printer chosen in the dialog gets the side setting Qt keeps (one side, as set
  // above for a printer without a duplex unit) or the queue's default: a printer with a duplex
  // unit gets two-sided, as when it is the current one, unless the user chose a setting in
  // the dialog. Qt's own handler of the choice has run by then, as it was connected first.
  auto *printers = dialog.findChild<QComboBox *>(u"printers"_s);
  auto *longSide = dialog.findChild<QRadioButton *>(u"duplexLong"_s);
  if (DuplexOffered && printers && longSide) {
    for (const char *name : {"noDuplex", "duplexLong", "duplexShort"})
      if (auto *choice = dialog.findChild<QRadioButton *>(QLatin1String(name)))
        QObject::connect(choice, &QAbstractButton::clicked, &dialog,
                         [&sidesChosen] { sidesChosen = true; });
    QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog,
                     [&printer, &sidesChosen, longSide] {
                       if (!sidesChosen && CanPrintTwoSided(printer))
                         longSide->setChecked(true);
                     });
  }
  if (dialog.exec() != QDialog::Accepted)
    return {};
  PrintEveryPageInOrder(printer);
  return {true, printer.copyCount(), printer.collateCopies(),
          DuplexOffered && printer.duplex() != QPrinter::DuplexNone};
}

TQtPrintDialogs::~TQtPrintDialogs() = default;

bool TQtPrintDialogs::TurnStack(const QString &printer, const TLearnedTurn &learned,
                                bool landscape) {
  Q_UNUSED(printer);
  const auto arrow = WaitCursor(Qt::ArrowCursor);
  TfrmTurnStack dialog(learned, landscape, Parent);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<TBacksSeen> TQtPrintDialogs::CheckBacks() {
  const auto arrow = WaitCursor(Qt::ArrowCursor);
  TfrmCheckBacks dialog(Parent);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return TBacksSeen{dialog.BacksOnTheOtherSide(), dialog.BacksUpright()};
}

bool TQtPrintDialogs::JobProgress(int job, int total) {
  if (job <= 0) {
    ProgressDialog.reset();
    return true;
  }
  if (job == 1 || !ProgressDialog) {
    ProgressDialog = std::make_unique<QProgressDialog>(Parent);
    ProgressDialog->setObjectName(u"dlgPrintProgress"_s);
    ProgressDialog->setWindowTitle(Translate(u"Stempo Cards"_s));
    ProgressDialog->setCancelButtonText(Translate(u"&Cancel"_s));
    ProgressDialog->setWindowModality(Qt::WindowModal);
    ProgressDialog->setMinimumDuration(0);
    ProgressDialog->setRange(0, total);
  }
  if (ProgressDialog->wasCanceled()) {
    ProgressDialog.reset();
    return false;
  }
  ProgressDialog->setLabelText(FormatText(Translate(u"Print job %s of %s"_s),
                                          {QString::number(job), QString::number(total)}));
  // Shows the step and lets a click on Cancel in before the job goes out.
  ProgressDialog->setValue(job - 1);
  QCoreApplication::processEvents();
  if (ProgressDialog->wasCanceled()) {
    ProgressDialog.reset();
    return false;
  }
  if (job == total)
    ProgressDialog.reset();
  return true;
}

bool TQtPrintDialogs::ExecPrinterSetup(QPrinter &printer) {
  TfrmPrinterSetup dialog(printer, Parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  dialog.Apply(printer);
  return true;
}

TfrmPrinterSetup::TfrmPrinterSetup(QPrinter &printer, QWidget *parent)
    : QDialog(parent)
    , cmbPrinter(new QComboBox(this))
    , cmbPaper(new QComboBox(this))
    , rbPortrait(new QRadioButton(Translate(u"Por&trait"_s), this))
    , rbLandscape(new QRadioButton(Translate(u"&Landscape"_s), this)) {
  setObjectName(u"frmPrinterSetup"_s);
  setWindowTitle(Translate(u"Print Setup"_s));
  cmbPrinter->setObjectName(u"cmbPrinter"_s);
  cmbPaper->setObjectName(u"cmbPaper"_s);
  rbPortrait->setObjectName(u"rbPortrait"_s);
  rbLandscape->setObjectName(u"rbLandscape"_s);

  for (const QString &name : QPrinterInfo::availablePrinterNames())
    cmbPrinter->addItem(name, name);
  // An empty name stands for a PDF file, the printer of a machine without one.
  cmbPrinter->addItem(Translate(u"PDF file"_s), QString());
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  const int current = pdf ? cmbPrinter->count() - 1 : cmbPrinter->findData(printer.printerName());
  cmbPrinter->setCurrentIndex(current >= 0 ? current : 0);
  FitList(cmbPrinter);
  FillPapers(printer.pageLayout().pageSize().key());
  // Another printer starts on its own default paper, as the program does at start.
  connect(cmbPrinter, &QComboBox::currentIndexChanged, this, [this] {
    const QString paper = PdfChosen()
                              ? cmbPaper->currentData().value<QPageSize>().key()
                              : QPrinterInfo::printerInfo(cmbPrinter->currentData().toString())
                                    .defaultPageSize()
                                    .key();
    FillPapers(paper);
  });

  auto *orientation = new QGroupBox(Translate(u"Orientation"_s), this);
  auto *orientationLayout = new QVBoxLayout(orientation);
  orientationLayout->addWidget(rbPortrait);
  orientationLayout->addWidget(rbLandscape);
  (printer.pageLayout().orientation() == QPageLayout::Landscape ? rbLandscape : rbPortrait)
      ->setChecked(true);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Qt's own button texts stay English without its catalogues; these follow ours.
  buttons->button(QDialogButtonBox::Ok)->setText(Translate(u"&OK"_s));
  buttons->button(QDialogButtonBox::Cancel)->setText(Translate(u"&Cancel"_s));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *form = new QFormLayout;
  form->addRow(Translate(u"&Printer:"_s), cmbPrinter);
  form->addRow(Translate(u"P&aper:"_s), cmbPaper);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(orientation);
  layout->addWidget(buttons);
}

bool TfrmPrinterSetup::PdfChosen() const {
  return cmbPrinter->currentData().toString().isEmpty();
}

void TfrmPrinterSetup::FillPapers(const QString &keepPaper) {
  QList<QPageSize> papers;
  if (!PdfChosen())
    papers = QPrinterInfo::printerInfo(cmbPrinter->currentData().toString()).supportedPageSizes();
  // A PDF file takes any paper; a printer that names none is offered the usual ones.
  if (papers.isEmpty())
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5,
          QPageSize::B5, QPageSize::Executive})
      papers.append(QPageSize(id));
  cmbPaper->clear();
  int keep = 0;
  for (const QPageSize &paper : std::as_const(papers)) {
    if (paper.key() == keepPaper)
      keep = cmbPaper->count();
    cmbPaper->addItem(paper.name(), QVariant::fromValue(paper));
  }
  cmbPaper->setCurrentIndex(keep);
  FitList(cmbPaper);
}

void TfrmPrinterSetup::Apply(QPrinter &printer) const {
  if (PdfChosen()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    // An empty file name also turns the printer back from a PDF file to a queue.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(cmbPrinter->currentData().toString());
  }
  printer.setPageSize(cmbPaper->currentData().value<QPageSize>());
  printer.setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
}
