// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UfrmSettings.h"

#include "classlist/UClassList.h"
#include "i18n/UTranslate.h"
#include "render/UCardTexts.h"
#include "render/UPictureReader.h"
#include "settings/TSettings.h"
#include "settings/UMemoText.h"
#include "ui_UfrmSettings.h"
#include "util/UErrors.h"
#include "util/UUtilsStrings.h"
#include "widgets/UFitTexts.h"
#include "windows/UFormTranslation.h"
#include "windows/UGuarded.h"
#include "windows/USettingsDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char FontValueProperty[] = "stempoFontValue";
constexpr char DesignedWidthProperty[] = "stempoDesignedWidth";

// The class list as the editor holds it: a name a line, cleaned as an import cleans it; at
// most limit names.
QStringList ClassListOf(const QPlainTextEdit &editor,
                        qsizetype limit = std::numeric_limits<qsizetype>::max()) {
  return CleanNames(editor.toPlainText().split(u'\n'), limit);
}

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
  QFont sample = font.ToQFont();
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
    if (auto *face = parent->findChild<QLabel *>(label.objectName() + u"Face"_s))
      face->setText(FormatText(Translate(u"%s, %s pt"_s),
                               {QFontInfo(font.ToQFont()).family(), QString::number(font.Size)}));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, font.ToQColor());
  label.setPalette(palette);
}

TFontValue LabelFont(const QLabel &label) {
  return label.property(FontValueProperty).value<TFontValue>();
}

TfrmSettings::TfrmSettings(std::function<TSettings &()> settings,
                           std::unique_ptr<TSettingsDialogs> dialogs,
                           std::function<void(const TPageShifts &)> printAlignmentSheet,
                           QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSettings>())
    , Settings(std::move(settings))
    , PrintAlignmentSheet(std::move(printAlignmentSheet))
    , Dialogs(dialogs ? std::move(dialogs) : MakeSettingsDialogs()) {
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
  ui->UpDown1->SetAssociate(ui->edtMoveFrontY);
  ui->UpDown2->SetAssociate(ui->edtMoveFrontX);
  ui->UpDown3->SetAssociate(ui->edtMoveBackY);
  ui->UpDown4->SetAssociate(ui->edtMoveBackX);
  ui->edtImageName->installEventFilter(this);
  // Beside each font button: the sample caption above, and below it the face the
  // system really draws with and the size, so that a missing face is seen as such.
  for (QLabel *caption : {ui->lblSelectFontHeader, ui->lblSelectFontNumbers}) {
    caption->setGeometry(caption->x(), caption->y() - 5, caption->width(), 30);
    auto *face = new QLabel(this);
    face->setObjectName(caption->objectName() + u"Face"_s);
    face->setGeometry(caption->x(), caption->y() + 31, caption->width(), 18);
  }
  auto *opacity = new QLabel(this);
  opacity->setObjectName(u"lblOpacityValue"_s);
  opacity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  opacity->setGeometry(ui->tbOpacity->geometry().right() - 99, ui->Label7->y(), 100,
                       ui->Label7->height());

  FitTexts(this);

  // Every handler that reads a file, draws or saves catches its own errors (GuardedSlot).
  connect(ui->btnSelectFontHeader, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmSettings::btnSelectFontHeaderClick));
  connect(ui->btnSelectFontNumbers, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmSettings::btnSelectFontNumbersClick));
  connect(ui->btnSelectImage, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmSettings::btnSelectImageClick));
  connect(ui->tbOpacity, &QSlider::valueChanged, this,
          GuardedSlot(this, &TfrmSettings::tbOpacityChange));
  connect(ui->btnOk, &QPushButton::clicked, this, [this] {
    Guarded(this, [this] {
      // A list the settings could not keep whole is the user's to shorten; the dialog stays
      // open with the text as typed.
      if (!ClassListFits())
        return;
      // Confirmed before the handler runs: when saving fails, the error box says so, and the
      // dialog still closes with the new settings in effect.
      accept();
      btnOkClick();
    });
  });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnPrintAlignmentSheet, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmSettings::btnPrintAlignmentSheetClick));
  connect(ui->btnInsertNameField, &QPushButton::clicked, this,
          [this] { btnInsertNameFieldClick(); });
  connect(ui->btnImportNames, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmSettings::btnImportNamesClick));
  connect(ui->mmoClassList, &QPlainTextEdit::textChanged, this, [this] { ShowClassListCount(); });
}

void TfrmSettings::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A window coming back from being minimised is no new opening: the edits stay.
  if (!event->spontaneous())
    Guarded(this, [this] { FormShow(); });
}

bool TfrmSettings::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtImageName && event->type() == QEvent::FocusOut) {
    // Only the focus moving on inside the dialog is a leaving of the edit; the
    // window losing the focus, to a message box of the preview for one, is not.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      Guarded(this, [this] { edtImageNameExit(); });
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSettings::FormShow() {
  SettingsToControls();
}

void TfrmSettings::SettingsToControls() {
  const TSettings &settings = Settings();
  SetLabelFont(*ui->lblSelectFontHeader, settings.HeaderFont);
  SetLabelFont(*ui->lblSelectFontNumbers, settings.NumberFont);
  ui->mmoHeaderText->setPlainText(LinesToMemoText(settings.HeaderText));
  ui->mmoClassList->setPlainText(settings.ClassList.join(u'\n'));
  ui->lblClassListSource->clear();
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
  TSettings &settings = Settings();
  settings.HeaderFont = LabelFont(*ui->lblSelectFontHeader);
  settings.NumberFont = LabelFont(*ui->lblSelectFontNumbers);
  // The raw text keeps no-break spaces, which the plain text turns into blanks.
  settings.HeaderText = MemoTextToLines(ui->mmoHeaderText->document()->toRawText());
  settings.ClassList = ClassListOf(*ui->mmoClassList, MaxClassListNames);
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
  if (!PreviewSource.SameFile(wanted)) {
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
  if (auto *value = findChild<QLabel *>(u"lblOpacityValue"_s))
    value->setText(FormatText(Translate(u"%s %"_s), {QString::number(ui->tbOpacity->value())}));
}

void TfrmSettings::btnOkClick() {
  ControlsToSettings();
  Settings().Save();
}

void TfrmSettings::btnInsertNameFieldClick() {
  ui->mmoHeaderText->insertPlainText(NameField);
  ui->mmoHeaderText->setFocus();
}

void TfrmSettings::btnImportNamesClick() {
  const std::optional<QString> file = Dialogs->ChooseNamesFile(this);
  if (!file)
    return;
  TClassListImport import;
  try {
    const TNameTable table = ReadNameTable(*file);
    const std::optional<TNameColumns> columns = Dialogs->ChooseNameColumns(
        this, table, GuessNameColumns(table), QFileInfo(*file).fileName());
    if (!columns)
      return;
    import =
        ClassListOf(table, *columns, QDir::toNativeSeparators(QFileInfo(*file).absoluteFilePath()));
  } catch (const TUserError &error) {
    Dialogs->ShowMessage(this, error.Message);
    return;
  }
  ui->mmoClassList->setPlainText(import.Names.join(u'\n'));
  ui->lblClassListSource->setText(
      FormatText(Translate(u"From %s: %s."_s), {QFileInfo(*file).fileName(), import.Source}));
}

bool TfrmSettings::ClassListFits() {
  const qsizetype names = ClassListOf(*ui->mmoClassList).size();
  if (names <= MaxClassListNames)
    return true;
  Dialogs->ShowMessage(
      this,
      FormatText(Translate(u"The class list holds %d names; a class list may hold at most %d."_s),
                 {QString::number(names), QString::number(MaxClassListNames)}));
  return false;
}

void TfrmSettings::SetCardCount(int cardCount) {
  CardCount = std::max(1, cardCount);
  ShowClassListCount();
}

void TfrmSettings::ShowClassListCount() {
  const qsizetype names = ClassListOf(*ui->mmoClassList).size();
  const int sheets = RunSheetCount(names, CardCount);
  QString text;
  if (names == 0)
    text = Translate(u"No class list: one sheet without names."_s);
  else if (names == 1)
    text = Translate(u"1 name: 1 sheet"_s);
  else if (sheets == 1)
    text = FormatText(Translate(u"%d names: 1 sheet"_s), {QString::number(names)});
  else
    text = FormatText(Translate(u"%d names: %d sheets"_s),
                      {QString::number(names), QString::number(sheets)});
  ui->lblClassListCount->setText(text);
}

TPageShifts TfrmSettings::ShiftsInControls() const {
  TPageShifts shifts = ShiftsOf(Settings());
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
