// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UStackTurn.h"

#include "i18n/UTranslate.h"
#include "util/UUtilsStrings.h"

#include <QPainter>
#include <QPainterPath>

QString StackTurnText(const TStackTurn &turn) {
  if (!turn.TurnOver && !turn.TurnAround)
    return Translate(QStringLiteral(
        "Put the printed stack back into the paper tray just as it came out of the printer: "
        "the same side up, the same edge first."));
  if (!turn.TurnOver)
    return Translate(QStringLiteral(
        "Turn the printed stack end to end, the same side up, and put it back into the paper "
        "tray: the edge that came out last goes in first."));
  if (!turn.TurnAround)
    return Translate(QStringLiteral(
        "Turn the printed stack over like the page of a book, over its left or right edge, "
        "and put it back into the paper tray."));
  return Translate(QStringLiteral(
      "Turn the printed stack over like a calendar page, over its top or bottom edge, and put "
      "it back into the paper tray."));
}

TStackTurn CorrectedTurn(const TStackTurn &turn, bool backsOnTheOtherSide, bool backsUpright) {
  TStackTurn corrected = turn;
  if (!backsOnTheOtherSide)
    corrected.TurnOver = !corrected.TurnOver;
  if (!backsUpright)
    corrected.TurnAround = !corrected.TurnAround;
  return corrected;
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
  QFont font = painter.font();
  font.setPixelSize(int(size.height() * 0.45));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(printedSideUp ? QColor(Qt::black) : QColor(170, 170, 170));
  const QRectF mark(-size.width() / 2, -size.height() / 2, size.width(), size.height());
  painter.drawText(mark, Qt::AlignCenter, QStringLiteral("1"));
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
  // Each printer a line of the header lines' lossless form: its name, then three flags.
  QStringList lines;
  for (auto it = turns.cbegin(); it != turns.cend(); ++it) {
    const TLearnedTurn &learned = it.value();
    lines << it.key()
          << QStringLiteral("%1%2%3")
                 .arg(int(learned.Turn.TurnOver))
                 .arg(int(learned.Turn.TurnAround))
                 .arg(int(learned.Confirmed));
  }
  return lines.isEmpty() ? QString() : EncodeHeaderText(lines);
}

QMap<QString, TLearnedTurn> DecodeStackTurns(const QString &value) {
  QMap<QString, TLearnedTurn> turns;
  const QStringList lines = DecodeHeaderText(value);
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString &flags = lines[i + 1];
    if (lines[i].isEmpty() || flags.size() != 3 ||
        !std::all_of(flags.cbegin(), flags.cend(), [](QChar c) { return c == u'0' || c == u'1'; }))
      continue;
    turns.insert(lines[i],
                 TLearnedTurn{TStackTurn{flags[0] == u'1', flags[1] == u'1'}, flags[2] == u'1'});
  }
  return turns;
}
