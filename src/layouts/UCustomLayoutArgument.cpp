// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouts/UCustomLayoutArgument.h"

#include "i18n/UTranslate.h"
#include "layouts/UCustomStempoCard.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString Offered(const TSortedStringList &offers) {
  return offers.Texts().join(u", "_s);
}

// The offer whose value the text names, if any. Only plain decimal numbers name one.
std::optional<qint32> OfferedValue(const TSortedStringList &offers, const QString &text) {
  bool ok = false;
  const qint32 value = text.toInt(&ok, 10);
  if (!ok || !offers.Values().contains(value))
    return std::nullopt;
  return value;
}

TCustomLayoutArgument Refused(const QString &message) {
  return {std::nullopt, message};
}

} // namespace

const QStringList &PrintSidesNames() {
  static const QStringList names = {
      u"single-portrait"_s,
      u"single-landscape"_s,
      u"double-portrait"_s,
      u"double-landscape"_s,
  };
  return names;
}

TCustomLayoutArgument ParseCustomLayout(const QString &argument) {
  QStringList parts = argument.split(QLatin1Char(','));
  for (QString &part : parts)
    part = part.trimmed();
  if (parts.size() != 4) {
    const QString text =
        // TRANSLATORS: command line; SIDES,STAMPS,HEADER,CARDS stays as it is.
        Translate(u"--custom takes SIDES,STAMPS,HEADER,CARDS, not \"%s\"."_s);
    return Refused(FormatText(text, {argument}));
  }
  const QString &sidesText = parts[0];
  const QString &stampsText = parts[1];
  const QString &headerText = parts[2];
  const QString &cardsText = parts[3];

  const qsizetype sides = PrintSidesNames().indexOf(sidesText.toLower());
  if (sides < 0) {
    const QString text =
        // TRANSLATORS: command line; the second %s lists names such as double-portrait, kept as
        // they are.
        Translate(u"print sides \"%s\" is not offered; offered: %s"_s);
    return Refused(FormatText(text, {sidesText, PrintSidesNames().join(u", "_s)}));
  }
  const QString &sidesName = PrintSidesNames().at(sides);

  // Choice by choice in the dialog's order, each checked against what the model
  // offers after the choices before it.
  TCustomStempoCard model;
  model.SetPrintSides(qint32(sides));

  const std::optional<qint32> stamps = OfferedValue(model.StampsCountList(), stampsText);
  if (!stamps) {
    // TRANSLATORS: command line; the second %s is a name such as double-portrait, which stays
    // as it is.
    const QString text = Translate(u"stamps %s is not offered for %s; offered: %s"_s);
    return Refused(FormatText(text, {stampsText, sidesName, Offered(model.StampsCountList())}));
  }
  model.SetStampsCount(*stamps);

  const std::optional<qint32> header = OfferedValue(model.HeaderSizeList(), headerText);
  if (!header) {
    const QString text =
        // TRANSLATORS: command line; the second %s is a name such as double-portrait, which stays
        // as it is.
        Translate(u"header %s is not offered for %s with %d stamps; offered: %s"_s);
    return Refused(FormatText(
        text, {headerText, sidesName, QString::number(*stamps), Offered(model.HeaderSizeList())}));
  }
  model.SetHeaderSize(*header);

  const std::optional<qint32> cards = OfferedValue(model.CardsCountList(), cardsText);
  if (!cards) {
    // TRANSLATORS: command line; the second %s is a name such as double-portrait, which stays
    // as it is.
    const QString text = Translate(u"cards %s is not offered for %s; offered: %s"_s);
    return Refused(FormatText(text, {cardsText, sidesName, Offered(model.CardsCountList())}));
  }
  model.SetCardsCount(*cards);

  return {model.GetCartInfo(), QString()};
}

QString LayoutArgument(const TStempoCartInfo &card) {
  const qsizetype preset = PresetTable().indexOf(card);
  if (preset >= 0)
    return QString::number(preset + 1);
  const int sides = card.DoubleSided * 2 + card.Orientation;
  if (sides >= PrintSidesNames().size())
    return QString();
  return u"%1,%2,%3,%4"_s.arg(PrintSidesNames().at(sides))
      .arg(card.Stamps())
      .arg(card.HeaderRows)
      .arg(card.CardCount);
}

std::optional<TStempoCartInfo> LayoutOfArgument(const QString &text) {
  bool number = false;
  const int preset = text.trimmed().toInt(&number, 10);
  if (number)
    return preset >= 1 && preset <= PresetTable().size()
               ? std::optional(PresetTable().at(preset - 1))
               : std::nullopt;
  return ParseCustomLayout(text).Card;
}
