// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UStackTurn.h"

#include "i18n/UTranslate.h"
#include "util/UUtilsStrings.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString StackTurnText(const TStackTurn &turn) {
  if (!turn.TurnOver && !turn.TurnAround)
    return Translate(
        u"Put the printed stack back into the paper tray just as it came out of the printer: "
        "the same side up, the same edge first."_s);
  if (!turn.TurnOver)
    return Translate(
        u"Turn the printed stack end to end, the same side up, and put it back into the paper "
        "tray: the edge that came out last goes in first."_s);
  if (!turn.TurnAround)
    return Translate(
        u"Turn the printed stack over like the page of a book, over its left or right edge, "
        "and put it back into the paper tray."_s);
  return Translate(
      u"Turn the printed stack over like a calendar page, over its top or bottom edge, and put "
      "it back into the paper tray."_s);
}

TStackTurn CorrectedTurn(const TStackTurn &turn, bool backsOnTheOtherSide, bool backsUpright) {
  TStackTurn corrected = turn;
  if (!backsOnTheOtherSide)
    corrected.TurnOver = !corrected.TurnOver;
  if (!backsUpright)
    corrected.TurnAround = !corrected.TurnAround;
  return corrected;
}

TStackTurn TurnFor(const TLearnedTurn &learned, bool landscape) {
  TStackTurn turn = learned.Turn;
  // The user holds the stack as its pages stand, so the sentences name the page's edges: its
  // left or right edge is the sheet's long edge for a portrait page and its short edge for a
  // landscape page, which the driver lays across the sheet. The backs stand right when the
  // sheet turns over the page's left or right edge: the long edge for portrait, the short edge
  // for landscape. Those two differ by half a turn flat on the table, and so, whatever the
  // printer's paper path, do the movements of the stack for the two stances. Told in the
  // page's terms, half a turn more makes "as it came out" end to end and the other way round,
  // and leaves a turn over as it is told: over the long edge and half a turn is over the short
  // edge, which is what the same sentence means for pages of the other stance.
  if (learned.Landscape && *learned.Landscape != landscape && !turn.TurnOver)
    turn.TurnAround = !turn.TurnAround;
  return turn;
}

TLearnedTurn CheckedTurn(const TLearnedTurn &learned, bool landscape, bool backsOnTheOtherSide,
                         bool backsUpright) {
  return TLearnedTurn{CorrectedTurn(TurnFor(learned, landscape), backsOnTheOtherSide, backsUpright),
                      backsOnTheOtherSide && backsUpright, landscape};
}

QString PauseText(const TLearnedTurn &learned, bool landscape) {
  if (learned.Confirmed && learned.Landscape == landscape)
    return Translate(u"The front pages are printed. Put the stack back in as last time:"_s);
  return Translate(u"The front pages are printed. Now put the printed stack back "
                   "into the printer for the back pages:"_s);
}

QString FirstTimeText() {
  return Translate(
      u"Printers differ in how the stack goes back in. After the back pages, the program asks "
      "how they came out and remembers this printer's way. The alignment sheet shows it on one "
      "sheet of paper."_s);
}

namespace {

// A sheet centred in box: the printed side with its "1" at the stance given, or the blank
// side with the "1" shining through mirrored.
void DrawSheet(QPainter &painter, const QRectF &box, bool landscape, bool printedSideUp,
               bool upsideDown) {
  const qreal ratio = landscape ? 297.0 / 210.0 : 210.0 / 297.0;
  QSizeF size(box.width(), box.width() / ratio);
  if (size.height() > box.height())
    size = QSizeF(box.height() * ratio, box.height());
  const QRectF sheet(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
  // The stack: two sheets peeking out below the top one.
  painter.setPen(QPen(Qt::darkGray, 1));
  for (int i = 2; i >= 1; --i) {
    painter.setBrush(Qt::white);
    painter.drawRect(sheet.translated(3 * i, 3 * i));
  }
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(printedSideUp ? QColor(Qt::white) : QColor(235, 235, 235));
  painter.drawRect(sheet);
  painter.save();
  painter.translate(sheet.center());
  if (upsideDown)
    painter.rotate(180);
  if (!printedSideUp)
    painter.scale(-1, 1);
  // A face every system has, whose "1" has a flag that shows plainly when it is mirrored (some
  // systems' default face draws one that is nearly the same either way). Filled as an outline:
  // a system's own text drawing may hint, thin or lighten it, most of all when mirrored.
  QFont font(u"Arial"_s);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(int(size.height() * 0.45));
  font.setBold(true);
  QPainterPath one;
  one.addText(0, 0, font, u"1"_s);
  one.translate(-one.boundingRect().center());
  painter.fillPath(one, printedSideUp ? QColor(Qt::black) : QColor(170, 170, 170));
  const QRectF mark(-size.width() / 2, -size.height() / 2, size.width(), size.height());
  // The top edge of the cards, as a bar along it.
  painter.setPen(QPen(printedSideUp ? QColor(Qt::black) : QColor(170, 170, 170), 4));
  painter.drawLine(QPointF(mark.left() + 6, mark.top() + 6),
                   QPointF(mark.right() - 6, mark.top() + 6));
  painter.restore();
}

} // namespace

QImage StackTurnPicture(const TStackTurn &turn, bool landscape, QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const qreal w = size.width();
  const qreal h = size.height();
  const qreal side = w * 0.36;
  DrawSheet(painter, QRectF(0, 0, side, h), landscape, true, false);
  DrawSheet(painter, QRectF(w - side, 0, side, h), landscape, !turn.TurnOver, turn.TurnAround);
  // The arrow from the stack as it came out to the stack as it goes back in.
  QPainterPath arrow;
  const qreal y = h / 2;
  const qreal from = side + w * 0.04;
  const qreal to = w - side - w * 0.04;
  arrow.moveTo(from, y);
  if (turn.TurnOver)
    arrow.cubicTo(from + (to - from) * 0.3, y - h * 0.35, to - (to - from) * 0.3, y - h * 0.35, to,
                  y);
  else
    arrow.lineTo(to, y);
  painter.setPen(QPen(QColor(0, 90, 180), 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(arrow);
  const QPointF tip(to, y);
  const qreal head = w * 0.03;
  painter.setBrush(QColor(0, 90, 180));
  painter.drawPolygon(
      QPolygonF{tip, tip + QPointF(-head, -head * 0.7), tip + QPointF(-head, head * 0.7)});
  painter.end();
  return picture;
}

QString EncodeStackTurns(const QMap<QString, TLearnedTurn> &turns) {
  // Each printer a line of the header lines' lossless form: its name, then three flags and the
  // stance (1 for landscape), which a way without one leaves out.
  QStringList lines;
  for (auto it = turns.cbegin(); it != turns.cend(); ++it) {
    const TLearnedTurn &learned = it.value();
    QString flags = u"%1%2%3"_s.arg(int(learned.Turn.TurnOver))
                        .arg(int(learned.Turn.TurnAround))
                        .arg(int(learned.Confirmed));
    if (learned.Landscape)
      flags += QString::number(int(*learned.Landscape));
    lines << it.key() << flags;
  }
  return lines.isEmpty() ? QString() : EncodeHeaderText(lines);
}

QMap<QString, TLearnedTurn> DecodeStackTurns(const QString &value) {
  QMap<QString, TLearnedTurn> turns;
  const QStringList lines = DecodeHeaderText(value);
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString &flags = lines[i + 1];
    if (lines[i].isEmpty() || (flags.size() != 3 && flags.size() != 4) ||
        !std::all_of(flags.cbegin(), flags.cend(), [](QChar c) { return c == u'0' || c == u'1'; }))
      continue;
    TLearnedTurn learned{TStackTurn{flags[0] == u'1', flags[1] == u'1'}, flags[2] == u'1',
                         std::nullopt};
    if (flags.size() == 4)
      learned.Landscape = flags[3] == u'1';
    else
      // Kept before the stance was: right for the stance it was learned on, which is not
      // known, so it is used as it is and checked once more after the next backs.
      learned.Confirmed = false;
    turns.insert(lines[i], learned);
  }
  return turns;
}
