// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real dialogs of the print commands: Qt's print dialog, and a printer setup
// dialog of ours (printer, paper, orientation), since Qt's page setup dialog offers
// no choice of printer.
#include "print/TPrintDialogs.h"

#include <QDialog>

#include <QProgressDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QRadioButton;

class TSettings;

class TQtPrintDialogs : public TPrintDialogs {
public:
  // settings keeps each printer's way of taking the stack back for two-sided by hand.
  TQtPrintDialogs(QWidget *parent, std::function<TSettings &()> settings)
      : Parent(parent)
      , Settings(std::move(settings)) {}
  ~TQtPrintDialogs() override;

  TPrintDialogAnswer ExecPrint(QPrinter &printer, int copies, bool collate) override;
  bool ExecPrinterSetup(QPrinter &printer) override;
  void OfferDuplex(bool offered) override { DuplexOffered = offered; }
  // A progress dialog with Cancel, made at the first job and gone after the last.
  bool JobProgress(int job, int total) override;
  // The printer's learned way, or the first guess, with its picture.
  bool TurnStack(const QString &printer, bool landscape) override;
  // The first time for a printer (until the user says the backs came out right): the two
  // questions, and the answer kept in the settings file.
  void BacksPrinted(const QString &printer, bool landscape) override;

private:
  QWidget *Parent;
  std::function<TSettings &()> Settings;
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
