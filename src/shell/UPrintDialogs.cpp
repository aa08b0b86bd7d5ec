// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UPrintDialogs.h"

#include "i18n/UTranslate.h"
#include "shell/UTempActions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintDialogAnswer TQtPrintDialogs::ExecPrint(QPrinter &printer, int copies, bool collate) {
  // The command's busy cursor stays on for the whole command, but over the dialog
  // the user needs the arrow; this guard stacks on it and gives it back.
  const auto arrow = WaitCursor(Qt::ArrowCursor);
  printer.setCopyCount(copies);
  printer.setCollateCopies(collate);
  printer.setPrintRange(QPrinter::AllPages);
  // Two-sided is the user's choice each time, whatever the printer's default.
  printer.setDuplex(QPrinter::DuplexNone);
  QPrintDialog dialog(&printer, Parent);
  // All pages only; printing to a PDF file stays, for a user without a printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // Qt's own box of two-sided choices; for a printer without a duplex unit Qt
  // disables its choices itself.
  if (auto *duplex = dialog.findChild<QWidget *>(QStringLiteral("duplex")))
    duplex->setVisible(DuplexOffered);
  if (dialog.exec() != QDialog::Accepted)
    return {};
  return {true, printer.copyCount(), printer.collateCopies(),
          DuplexOffered && printer.duplex() != QPrinter::DuplexNone};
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
    , rbPortrait(new QRadioButton(Translate(QStringLiteral("Portrait")), this))
    , rbLandscape(new QRadioButton(Translate(QStringLiteral("Landscape")), this)) {
  setObjectName(QStringLiteral("frmPrinterSetup"));
  setWindowTitle(Translate(QStringLiteral("Print Setup")));
  cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
  cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
  rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
  rbLandscape->setObjectName(QStringLiteral("rbLandscape"));

  for (const QString &name : QPrinterInfo::availablePrinterNames())
    cmbPrinter->addItem(name, name);
  // An empty name stands for a PDF file, the printer of a machine without one.
  cmbPrinter->addItem(Translate(QStringLiteral("PDF file")), QString());
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  const int current = pdf ? cmbPrinter->count() - 1 : cmbPrinter->findData(printer.printerName());
  cmbPrinter->setCurrentIndex(current >= 0 ? current : 0);
  FillPapers(printer.pageLayout().pageSize().key());
  connect(cmbPrinter, &QComboBox::currentIndexChanged, this,
          [this] { FillPapers(cmbPaper->currentData().value<QPageSize>().key()); });

  auto *orientation = new QGroupBox(Translate(QStringLiteral("Orientation")), this);
  auto *orientationLayout = new QVBoxLayout(orientation);
  orientationLayout->addWidget(rbPortrait);
  orientationLayout->addWidget(rbLandscape);
  (printer.pageLayout().orientation() == QPageLayout::Landscape ? rbLandscape : rbPortrait)
      ->setChecked(true);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Qt's own button texts stay English without its catalogues; these follow ours.
  buttons->button(QDialogButtonBox::Ok)->setText(Translate(QStringLiteral("Ok")));
  buttons->button(QDialogButtonBox::Cancel)->setText(Translate(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *form = new QFormLayout;
  form->addRow(Translate(QStringLiteral("Printer:")), cmbPrinter);
  form->addRow(Translate(QStringLiteral("Paper:")), cmbPaper);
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
