// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview pane: a page document shown scaled to fit the pane, centred, as a
// white sheet with a thin shadow. The painted sheet is kept at the pane's size and
// pixel ratio, so a repaint does not replay the record; a change of the pages, of
// the pane's size or of its pixel ratio draws it afresh.
#include "render/TPageDocument.h"

#include <QPixmap>
#include <QWidget>

class QPrinter;

class TPrintPreview : public QWidget, public TPageDocument {
  Q_OBJECT
public:
  explicit TPrintPreview(QWidget *parent = nullptr);

  TPageDocument &Document() { return *this; }

  // Sends all pages to printer as one print job, without a dialog: full page, each
  // page stretched over the physical sheet from its corner, a new sheet per page,
  // an empty job title, and a copy count of 1 (the caller makes copies as jobs of
  // their own; the printer's own copy count is put back afterwards). Does nothing
  // unless idle and holding pages, or when the printer is not valid. Throws
  // TUserError when the printer refuses the job.
  void Print(QPrinter &printer);

  // How often the sheet was painted from the record (for tests of the cache).
  int SheetPaints() const { return SheetPaintCount; }
  // Where the sheet stands in the pane, in the pane's coordinates; empty without pages.
  QRect SheetRect() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void DocumentChanged() override;

private:
  void PaintSheet();

  QPixmap Sheet;
  int SheetPaintCount = 0;
};
