// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TPrintPreview.h"

#include "print/UPrintCommands.h"

#include <QPainter>
#include <QPrinter>

namespace {
constexpr int PaneMargin = 8;
constexpr int ShadowOffset = 3;
} // namespace

TPrintPreview::TPrintPreview(QWidget *parent)
    : QWidget(parent) {
  // Qt no longer erases the pane before paintEvent, so the pixmap must cover all of it; PaintSheet
  // therefore fills the background before it can return early.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetReferenceResolution(logicalDpiX(), logicalDpiY());
}

QRect TPrintPreview::SheetRect() const {
  if (Pages().isEmpty())
    return {};
  const TPageRecord &page = Pages().first();
  const QRect room = rect().adjusted(PaneMargin, PaneMargin, -PaneMargin - ShadowOffset,
                                     -PaneMargin - ShadowOffset);
  if (room.width() <= 0 || room.height() <= 0 || page.Width <= 0 || page.Height <= 0)
    return {};
  QSize size(page.Width, page.Height);
  // For example, a 419 x 319 pane leaves room for 400 x 300, and a page of 2100 x 2970 becomes 212
  // x 300.
  size.scale(room.size(), Qt::KeepAspectRatio);
  QRect sheet(QPoint(0, 0), size);
  sheet.moveCenter(room.center());
  return sheet;
}

void TPrintPreview::PaintSheet() {
  const qreal ratio = devicePixelRatioF();
  Sheet = QPixmap((QSizeF(size()) * ratio).toSize());
  // The pixmap is allocated in device pixels; with the ratio set, painting on it uses the pane's
  // logical coordinates, the ones SheetRect returns.
  Sheet.setDevicePixelRatio(ratio);
  Sheet.fill(palette().color(QPalette::Window).darker(112));
  const QRect sheet = SheetRect();
  if (sheet.isEmpty())
    return;
  QPainter painter(&Sheet);
  painter.fillRect(sheet.translated(ShadowOffset, ShadowOffset), QColor(96, 96, 96));
  painter.fillRect(sheet, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Keeps whatever the page draws past its edges off the shadow and the background.
  painter.setClipRect(sheet);
  PaintPage(painter, Pages().first(), QRectF(sheet));
  ++SheetPaintCount;
}

void TPrintPreview::paintEvent(QPaintEvent *) {
  const qreal ratio = devicePixelRatioF();
  // The size must be computed exactly as in PaintSheet, or a fractional ratio could cause a fresh
  // painting on each repaint.
  if (Sheet.isNull() || Sheet.devicePixelRatio() != ratio ||
      Sheet.size() != (QSizeF(size()) * ratio).toSize())
    PaintSheet();
  QPainter painter(this);
  painter.drawPixmap(0, 0, Sheet);
}

void TPrintPreview::DocumentChanged() {
  // A new document starts at the screen's resolution as it is now.
  SetReferenceResolution(logicalDpiX(), logicalDpiY());
  // A null pixmap makes the next paintEvent call PaintSheet.
  Sheet = QPixmap();
  update();
}

void TPrintPreview::Print(QPrinter &printer) {
  if (State() != TDocumentState::Idle || PageCount() == 0 || !printer.isValid())
    return;
  // The destructor returns the state to Idle even when PrintPages throws.
  struct TRestore {
    TPrintPreview &Preview;
    ~TRestore() { Preview.SetState(TDocumentState::Idle); }
  } restore{*this};
  SetState(TDocumentState::Printing);
  PrintPages(printer, Pages());
}
