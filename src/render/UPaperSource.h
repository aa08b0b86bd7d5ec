// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a page document takes its paper from when it begins: the current printer
// in the program, a fixed sheet for the command line and the tests.
#include <QPageSize>
#include <QSize>
#include <QString>
#include <optional>

class TPaperSource {
public:
  virtual ~TPaperSource() = default;
  // False when there is no printer to take settings from.
  virtual bool IsInstalled() const = 0;
  // Why there is none, as the user reads it.
  virtual QString NotInstalledText() const;
  // 0 portrait, 1 landscape.
  virtual int Orientation() const = 0;
  virtual void SetOrientation(int orientation) = 0;
  // The sheet in tenths of a millimetre, as oriented (landscape is wider than tall).
  virtual QSize PaperSizeLoMetric() const = 0;
};

// Throws TUserError with NotInstalledText when the source has no printer.
void RequireInstalled(const TPaperSource &printer);

// A sheet of a fixed portrait size that turns with the orientation.
class TFixedPaperSource : public TPaperSource {
public:
  explicit TFixedPaperSource(QSize portraitLoMetric = QSize(2100, 2970), int orientation = 0);

  bool IsInstalled() const override { return true; }
  int Orientation() const override { return OrientationValue; }
  void SetOrientation(int orientation) override { OrientationValue = orientation == 1 ? 1 : 0; }
  QSize PaperSizeLoMetric() const override;

private:
  QSize Portrait;
  int OrientationValue = 0;
};

// The size of a standard paper in tenths of a millimetre, portrait (A4 2100 x 2970,
// Letter 2159 x 2794); none for a custom size.
std::optional<QSize> StandardPaperLoMetric(QPageSize::PageSizeId id);
// A standard paper by its name ("A4", "letter", "Legal", ...), without regard to case.
std::optional<QPageSize::PageSizeId> StandardPaperByName(const QString &name);
