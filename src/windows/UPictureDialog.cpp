// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UPictureDialog.h"

#include "i18n/UTranslate.h"
#include "util/UFileAccess.h"
#include "util/UUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PreviewSide = 200;

} // namespace

QStringList TOpenPictureDialog::PictureFilters() {
  return {FormatText(Translate(u"All pictures (%s)"_s), {u"*.bmp *.png *.jpg *.jpeg"_s}),
          FormatText(Translate(u"Bitmaps (%s)"_s), {u"*.bmp"_s}),
          FormatText(Translate(u"PNG images (%s)"_s), {u"*.png"_s}),
          FormatText(Translate(u"JPEG images (%s)"_s), {u"*.jpg *.jpeg"_s})};
}

TOpenPictureDialog::TOpenPictureDialog(QWidget *parent, const QString &fileName)
    /* TRANSLATORS: title of the dialog that chooses the background picture file. */
    : QFileDialog(parent, Translate(u"Open"_s)) {
  // The platform's own dialog takes no preview pane.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilters(PictureFilters());
  if (!fileName.isEmpty()) {
    const QFileInfo info(fileName);
    if (info.absoluteDir().exists())
      setDirectory(info.absoluteDir());
    selectFile(info.fileName());
  }

  lblPreview = new QLabel(this);
  lblPreview->setObjectName(u"lblPreview"_s);
  lblPreview->setFixedSize(PreviewSide, PreviewSide);
  lblPreview->setAlignment(Qt::AlignCenter);
  lblPreview->setFrameShape(QFrame::StyledPanel);
  // The widget-based dialog lays itself out in a grid: look-in row, file views,
  // file name, file type. The preview goes to the right of the views.
  if (auto *grid = qobject_cast<QGridLayout *>(layout()))
    grid->addWidget(lblPreview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
  connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
  // The file it starts at is under the cursor without a change to report.
  ShowPreview(fileName);
  resize(780, 460);
}

void TOpenPictureDialog::ShowPreview(const QString &path) {
  lblPreview->clear();
  if (!IsExistingFile(path))
    return;
  // Read at the preview's size where the format can (JPEG decodes scaled, much
  // faster than whole); the reader's own memory limit guards against huge pictures.
  // Only a regular file is opened, without waiting: a pipe under the cursor must not
  // stop the dialog.
  QFile file;
  if (!OpenRegularFile(file, path))
    return;
  QImageReader reader(&file);
  // Turned as the pages will show it (a portrait photo's EXIF orientation); the scaled
  // size below is of the stored picture, which a square box fits either way.
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  const QSize box = QSize(PreviewSide, PreviewSide) * lblPreview->devicePixelRatioF();
  if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull())
    return;
  if (image.width() > box.width() || image.height() > box.height())
    image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(lblPreview->devicePixelRatioF());
  lblPreview->setPixmap(pixmap);
}
