// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real dialogs of the print commands: Qt's print dialog, and a printer setup
// dialog of ours (printer, paper, orientation), since Qt's page setup dialog offers
// no choice of printer.
#include "print/TPrintDialogs.h"

#include <QDialog>

#include <QProgressDialog>
#include <memory>
#include <optional>

class QComboBox;
class QPrinter;
class QRadioButton;

class TQtPrintDialogs : public TPrintDialogs {
public:
  explicit TQtPrintDialogs(QWidget *parent)
      : Parent(parent) {}
  ~TQtPrintDialogs() override;

  TPrintDialogAnswer ExecPrint(QPrinter &printer, int copies, bool collate) override;
  bool ExecPrinterSetup(QPrinter &printer) override;
  void OfferDuplex(bool offered) override { DuplexOffered = offered; }
  // A progress dialog with Cancel, made at the first job and gone after the last.
  bool JobProgress(int job, int total) override;
  // The printer's learned way, or the first guess, with its picture.
  bool TurnStack(const QString &printer, const TLearnedTurn &learned, bool landscape) override;
  // The two questions in one dialog.
  std::optional<TBacksSeen> CheckBacks() override;

private:
  QWidget *Parent;
  bool DuplexOffered = false;
  std::unique_ptr<QProgressDialog> ProgressDialog;
};

// Shows the printers (and a PDF file as the last entry), the papers of the chosen
// one and the orientation; Apply writes the choice into the printer.
class TfrmPrinterSetup : public QDialog {
  Q_OBJECT
public:
  TfrmPrinterSetup(QPrinter &printer, QWidget *parent = nullptr);

  void Apply(QPrinter &printer) const;

private:
  void FillPapers(const QString &keepPaper);
  bool PdfChosen() const;

  QComboBox *cmbPrinter;
  QComboBox *cmbPaper;
  QRadioButton *rbPortrait;
  QRadioButton *rbLandscape;
};
