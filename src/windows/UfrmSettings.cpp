// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UfrmSettings.h"

#include "i18n/UTranslate.h"
#include "settings/TSettings.h"
#include "settings/UMemoText.h"
#include "ui_UfrmSettings.h"
#include "util/UUtilsStrings.h"
#include "windows/UFitTexts.h"
#include "windows/UFormTranslation.h"
#include "windows/USettingsDialogs.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QFontInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

TfrmSettings *frmSettings = nullptr;

namespace {

constexpr char FontValueProperty[] = "stempoFontValue";
constexpr char DesignedWidthProperty[] = "stempoDesignedWidth";

// A text that is not a plain integer leaves the field as it was.
void ReadOffset(const QLineEdit &edit, qint32 &field) {
  if (const std::optional<qint32> value = ParseInteger(edit.text()))
    field = *value;
}

} // namespace

void SetLabelFont(QLabel &label, const TFontValue &font) {
  label.setProperty(FontValueProperty, QVariant::fromValue(font));
  // The caption is a sample in the chosen face, made smaller where the chosen size
  // would not fit (a 20 pt number font would show "Fonttype for numb"); the size
  // itself is written out beside it.
  QFont sample = font.toQFont();
  const QVariant designed = label.property(DesignedWidthProperty);
  const int width = designed.isValid() ? designed.toInt() : label.width();
  const auto fits = [&label, width](const QFont &shown) {
    const QFontMetrics metrics(shown);
    return metrics.horizontalAdvance(label.text()) <= width && metrics.height() <= label.height();
  };
  while (sample.pointSize() > 6 && !fits(sample))
    sample.setPointSize(sample.pointSize() - 1);
  label.setFont(sample);
  if (QWidget *parent = label.parentWidget())
    if (auto *face = parent->findChild<QLabel *>(label.objectName() + QStringLiteral("Face")))
      face->setText(FormatText(Translate(QStringLiteral("%s, %s pt")),
                               {QFontInfo(font.toQFont()).family(), QString::number(font.Size)}));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, font.toQColor());
  label.setPalette(palette);
}

TFontValue LabelFont(const QLabel &label) {
  return label.property(FontValueProperty).value<TFontValue>();
}

QImage ShrunkForPreview(TBitmap32 bitmap, QSize box) {
  if (bitmap.isNull() || box.isEmpty())
    return {};
  // The picture is shrunk to the preview's size before it is faded: the result looks
  // the same as fading the whole picture first, at a fraction of the work. A smooth
  // shrink of a whole photo costs about as much as loading it, so every so many pixels
  // are picked first, down to four times the preview's size, and only those are
  // smoothed. Enlarged pictures keep hard pixel edges, as the pages draw them.
  const QSize fitted = bitmap.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (fitted.width() < bitmap.width()) {
    const QSize picked = fitted * 4;
    if (picked.width() < bitmap.width() && picked.height() < bitmap.height())
      bitmap = bitmap.scaled(picked, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return bitmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return bitmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage PreviewImage(TBitmap32 bitmap, quint8 level, QSize box) {
  return FadedPreview(ShrunkForPreview(std::move(bitmap), box), level);
}

QImage FadedPreview(QImage preview, quint8 level) {
  ApplyOpacity(preview, level);
  // The pages draw the picture opaque; so does the preview.
  SetAlpha(preview, 255);
  return preview;
}

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSettings>())
    , Dialogs(MakeSettingsDialogs()) {
  ui->setupUi(this);
  // The font samples are sized for the width the form gives their captions, not for the
  // width a longer translation last made them: the same font shows the same sample in
  // every language, and what fitting grew shrinks back when the language changes again.
  for (QLabel *caption : {ui->lblSelectFontHeader, ui->lblSelectFontNumbers})
    caption->setProperty(DesignedWidthProperty, caption->width());
  FormCreate();
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::FormCreate() {
  ApplyBiDiMode(this);
  TranslateComponent(this);
  ui->UpDown1->setAssociate(ui->edtMoveFrontY);
  ui->UpDown2->setAssociate(ui->edtMoveFrontX);
  ui->UpDown3->setAssociate(ui->edtMoveBackY);
  ui->UpDown4->setAssociate(ui->edtMoveBackX);
  ui->edtImageName->installEventFilter(this);
  // Beside each font button: the sample caption above, and below it the face the
  // system really draws with and the size, so that a missing face is seen as such.
  for (QLabel *caption : {ui->lblSelectFontHeader, ui->lblSelectFontNumbers}) {
    caption->setGeometry(caption->x(), caption->y() - 5, caption->width(), 30);
    auto *face = new QLabel(this);
    face->setObjectName(caption->objectName() + QStringLiteral("Face"));
    face->setGeometry(caption->x(), caption->y() + 31, caption->width(), 18);
  }
  auto *opacity = new QLabel(this);
  opacity->setObjectName(QStringLiteral("lblOpacityValue"));
  opacity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  opacity->setGeometry(ui->tbOpacity->geometry().right() - 99, ui->Label7->y(), 100,
                       ui->Label7->height());

  FitTexts(this);

  connect(ui->btnSelectFontHeader, &QPushButton::clicked, this,
          [this] { btnSelectFontHeaderClick(); });
  connect(ui->btnSelectFontNumbers, &QPushButton::clicked, this,
          [this] { btnSelectFontNumbersClick(); });
  connect(ui->btnSelectImage, &QPushButton::clicked, this, [this] { btnSelectImageClick(); });
  connect(ui->tbOpacity, &QSlider::valueChanged, this, [this] { tbOpacityChange(); });
  connect(ui->btnOk, &QPushButton::clicked, this, [this] {
    // Confirmed before the handler runs: when saving fails, the application shows
    // the error, and the dialog still closes with the new settings in effect.
    accept();
    btnOkClick();
  });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnPrintAlignmentSheet, &QPushButton::clicked, this,
          [this] { btnPrintAlignmentSheetClick(); });
}

void TfrmSettings::SetDialogs(std::unique_ptr<TSettingsDialogs> dialogs) {
  Dialogs = std::move(dialogs);
}

void TfrmSettings::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A window coming back from being minimised is no new opening: the edits stay.
  if (!event->spontaneous())
    FormShow();
}

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtImageName && event->type() == QEvent::FocusOut) {
    // Only the focus moving on inside the dialog is a leaving of the edit; the
    // window losing the focus, to a message box of the preview for one, is not.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      edtImageNameExit();
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSettings::FormShow() {
  SettingsToControls();
}

void TfrmSettings::SettingsToControls() {
  const TSettings &settings = GetSettings();
  SetLabelFont(*ui->lblSelectFontHeader, settings.HeaderFont);
  SetLabelFont(*ui->lblSelectFontNumbers, settings.NumberFont);
  ui->mmoHeaderText->setPlainText(LinesToMemoText(settings.HeaderText));
  ui->edtMoveFrontX->setText(QString::number(settings.FrontMoveX));
  ui->edtMoveFrontY->setText(QString::number(settings.FrontMoveY));
  ui->edtMoveBackX->setText(QString::number(settings.BackMoveX));
  ui->edtMoveBackY->setText(QString::number(settings.BackMoveY));
  {
    // The preview follows below, once, for the stored picture; the change handler
    // would preview the name left in the edit from the last opening first.
    const QSignalBlocker blocker(ui->tbOpacity);
    ui->tbOpacity->setValue(std::clamp(settings.Opacity, 0, 100));
  }
  ShowOpacity();
  ui->edtImageName->setText(settings.ImageName);
  UpdatePreview(settings.ImageName, settings.Opacity);
  FitTexts(this);
}

void TfrmSettings::ControlsToSettings() {
  TSettings &settings = GetSettings();
  settings.HeaderFont = LabelFont(*ui->lblSelectFontHeader);
  settings.NumberFont = LabelFont(*ui->lblSelectFontNumbers);
  // The raw text keeps no-break spaces, which the plain text turns into blanks.
  settings.HeaderText = MemoTextToLines(ui->mmoHeaderText->document()->toRawText());
  ReadOffset(*ui->edtMoveFrontX, settings.FrontMoveX);
  ReadOffset(*ui->edtMoveFrontY, settings.FrontMoveY);
  ReadOffset(*ui->edtMoveBackX, settings.BackMoveX);
  ReadOffset(*ui->edtMoveBackY, settings.BackMoveY);
  settings.ImageName = ui->edtImageName->text();
  settings.Opacity = ui->tbOpacity->value();
  settings.ReloadBackground();
}

void TfrmSettings::UpdatePreview(const QString &fileName, int opacity) {
  if (!IsExistingFile(fileName)) {
    PreviewSource = {};
    ui->Image1->clear();
    return;
  }
  const qreal ratio = ui->Image1->devicePixelRatioF();
  const QSize box = ui->Image1->size() * ratio;
  // Dragging the opacity bar over a large photo would reload it at every step; the
  // shrunk picture (or the failure) is kept for as long as the file is the same one,
  // unchanged.
  const QFileInfo info(fileName);
  const TPreviewSource wanted{info.absoluteFilePath(), info.lastModified(), info.size(), box, {}};
  if (!PreviewSource.sameFile(wanted)) {
    PreviewSource = wanted;
    if (std::optional<TBitmap32> bitmap = LoadPictureAsBitmap(
            fileName, true, [this](const QString &text) { Dialogs->ShowMessage(this, text); }))
      PreviewSource.Shrunk = ShrunkForPreview(*std::move(bitmap), box);
  }
  if (PreviewSource.Shrunk.isNull()) {
    ui->Image1->clear();
    return;
  }
  QPixmap pixmap = QPixmap::fromImage(FadedPreview(PreviewSource.Shrunk, OpacityLevel(opacity)));
  pixmap.setDevicePixelRatio(ratio);
  ui->Image1->setPixmap(pixmap);
}

void TfrmSettings::SelectFont(QLabel *label) {
  if (const std::optional<TFontValue> font = Dialogs->ChooseFont(this, LabelFont(*label))) {
    SetLabelFont(*label, *font);
    FitTexts(this);
  }
}

void TfrmSettings::btnSelectFontHeaderClick() {
  SelectFont(ui->lblSelectFontHeader);
}

void TfrmSettings::btnSelectFontNumbersClick() {
  SelectFont(ui->lblSelectFontNumbers);
}

void TfrmSettings::btnSelectImageClick() {
  const std::optional<QString> chosen = Dialogs->ChoosePicture(this, ui->edtImageName->text());
  if (!chosen)
    return;
  ui->edtImageName->setText(*chosen);
  // A choice is a new try, also of a file that failed before: its message shows again.
  PreviewSource = {};
  UpdatePreview(*chosen, ui->tbOpacity->value());
}

void TfrmSettings::edtImageNameExit() {
  UpdatePreview(ui->edtImageName->text(), ui->tbOpacity->value());
}

void TfrmSettings::tbOpacityChange() {
  ShowOpacity();
  UpdatePreview(ui->edtImageName->text(), ui->tbOpacity->value());
}

void TfrmSettings::ShowOpacity() {
  if (auto *value = findChild<QLabel *>(QStringLiteral("lblOpacityValue")))
    value->setText(
        FormatText(Translate(QStringLiteral("%s %")), {QString::number(ui->tbOpacity->value())}));
}

void TfrmSettings::btnOkClick() {
  ControlsToSettings();
  GetSettings().Save();
}

TPageShifts TfrmSettings::ShiftsInControls() const {
  TPageShifts shifts = ShiftsOf(GetSettings());
  ReadOffset(*ui->edtMoveFrontX, shifts.FrontX);
  ReadOffset(*ui->edtMoveFrontY, shifts.FrontY);
  ReadOffset(*ui->edtMoveBackX, shifts.BackX);
  ReadOffset(*ui->edtMoveBackY, shifts.BackY);
  return shifts;
}

void TfrmSettings::btnPrintAlignmentSheetClick() {
  if (PrintAlignmentSheet)
    PrintAlignmentSheet(ShiftsInControls());
}
