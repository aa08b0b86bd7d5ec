// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UExport.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

void WritePdf(const QString &fileName, const QList<TPageRecord> &pages) {
  const TPageRecord &first = pages.first();
  TFileReplacement replacement;
  QIODevice &device = replacement.Add(fileName);
  {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("StempoCards"));
    const QPageSize paper(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter,
                          QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, pages))
      replacement.ThrowWriteFailure(fileName);
  }
  replacement.Commit();
}

QImage RenderPng(const TPageRecord &page, int dpi) {
  const int width = qRound(page.Width * qreal(dpi) / page.UnitsPerInch);
  const int height = qRound(page.Height * qreal(dpi) / page.UnitsPerInch);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull())
    throw TUserError(
        FormatText(Translate(QStringLiteral("Not enough memory for a picture of %d × %d pixels.")),
                   {QString::number(width), QString::number(height)}));
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PaintPage(painter, page, QRectF(0, 0, width, height));
  painter.end();
  return image;
}

void WritePngs(const QString &fileName, const QList<TPageRecord> &pages, int dpi) {
  // Both names are checked before a page is drawn, and both files are written in full
  // before either takes its name.
  TFileReplacement replacement;
  QStringList names{fileName};
  if (pages.size() > 1)
    names += BackPageFileName(fileName);
  replacement.Check(names);
  for (qsizetype i = 0; i < pages.size(); ++i) {
    const QString name = i == 0 ? fileName : BackPageFileName(fileName);
    if (!RenderPng(pages[i], dpi).save(&replacement.Add(name), "PNG"))
      replacement.ThrowWriteFailure(name);
  }
  replacement.Commit();
}

QString BackPageFileName(const QString &fileName) {
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  if (suffix.isEmpty())
    return fileName + QStringLiteral("-back");
  const qsizetype dot = fileName.size() - suffix.size() - 1;
  return fileName.left(dot) + QStringLiteral("-back") + fileName.mid(dot);
}
