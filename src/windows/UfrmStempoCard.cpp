// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UfrmStempoCard.h"

#include "i18n/ULanguageNames.h"
#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "print/UCurrentPrinter.h"
#include "print/UPrintCommands.h"
#include "print/UPrintDialogs.h"
#include "render/UExport.h"
#include "settings/TSettings.h"
#include "ui_UfrmStempoCard.h"
#include "util/UErrors.h"
#include "widgets/UFitTexts.h"
#include "windows/TPrintPreview.h"
#include "windows/UAboutBox.h"
#include "windows/UFormTranslation.h"
#include "windows/UGuarded.h"
#include "windows/USettingsDialogs.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The designed client size, the size at a first start where the screen has room for it.
constexpr QSize DesignedSize(784, 604);
// The smallest: the rows of buttons keep their designed width, the panes give way down to a
// height where a card is still recognisable.
constexpr int MinimumPaneHeight = 120;
// The preview panes as designed: their top, and the gap above the layout list.
constexpr int PaneTop = 56;
constexpr int PaneGap = 8;
struct TPaneDesign {
  int Left;
  int Width;
  const char *Name;
};
constexpr TPaneDesign FrontPaneDesign{8, 393, "FrontPreview"};
constexpr TPaneDesign BackPaneDesign{407, 386, "BackPreview"};
// Resized, the panes share the width equally: this margin at either side, this between.
constexpr int PaneMargin = 5;
constexpr int PaneSpacing = 10;

} // namespace

TfrmStempoCard::TfrmStempoCard(TMainWindowContext context, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfrmStempoCard>())
    , Printer(context.Printer)
    , Settings(context.Settings ? std::move(context.Settings) : GetSettings)
    , Anchors(DesignedSize) {
  ui->setupUi(this);
  setMinimumSize(DesignedSize.width(), DesignedSize.height() - (ui->cmbCarts->y() - PaneTop -
                                                                PaneGap - MinimumPaneHeight));
  resize(DesignedSize);
  ui->btnClose->setAutoDefault(false);
  ui->lblCredit->installEventFilter(this);
  ui->cmbCarts->installEventFilter(this);

  using TEdge = TAnchors::TEdge;
  Anchors.Anchor(ui->cmbLanguage, TEdge::Top | TEdge::Right);
  Anchors.Anchor(ui->cmbCarts, TEdge::Left | TEdge::Bottom);
  Anchors.Anchor(ui->cmbSheet, TEdge::Left | TEdge::Bottom);
  Anchors.Anchor(ui->btnSettings, TEdge::Left | TEdge::Bottom);
  Anchors.Anchor(ui->btnPrintSetup, TEdge::Left | TEdge::Bottom);
  Anchors.Anchor(ui->btnClose, TEdge::Right | TEdge::Bottom);
  Anchors.Anchor(ui->btnMore, TEdge::Right | TEdge::Bottom);
  Anchors.Anchor(ui->lblCredit, TEdge::Left | TEdge::Bottom);

  // Every handler catches its own errors (GuardedSlot): a failed command shows why, and the
  // window goes on.
  connect(ui->cmbCarts, &QComboBox::activated, this,
          GuardedSlot(this, &TfrmStempoCard::cmbCartsSelect));
  connect(ui->cmbLanguage, &QComboBox::activated, this,
          GuardedSlot(this, &TfrmStempoCard::cmbLanguageSelect));
  connect(ui->cmbSheet, &QComboBox::activated, this,
          GuardedSlot(this, &TfrmStempoCard::cmbSheetSelect));
  // Page Up and Page Down turn the sheets from anywhere in the window, also from the
  // layout list, which would otherwise take them to change the layout.
  for (const auto &[key, step] : {std::pair{Qt::Key_PageUp, -1}, std::pair{Qt::Key_PageDown, 1}}) {
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this,
            [this, step = step] { Guarded(this, [this, step] { StepSheet(step); }); });
    SheetKeys.append(shortcut);
  }
  connect(ui->btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(ui->btnSettings, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmStempoCard::btnSettingsClick));
  connect(ui->btnPrintAll, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmStempoCard::btnPrintAllClick));
  connect(ui->btnPrintFront, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmStempoCard::btnPrintFrontClick));
  connect(ui->btnPrintBack, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmStempoCard::btnPrintBackClick));
  connect(ui->btnPrintSetup, &QPushButton::clicked, this,
          GuardedSlot(this, &TfrmStempoCard::btnPrintSetupClick));
  // Ctrl+P and Ctrl+Q as every desktop has them; Qt's standard Quit key depends on the
  // platform's theme and is no key at all on some.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated,
          ui->btnPrintAll, &QPushButton::click);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
          [this] { btnCloseClick(); });

  FormCreate();

  // The panes hold the shown sheet's sides: what they show is what prints. The other sheets
  // of a run are recorded when a job needs them.
  Session = std::make_unique<TPrintSession>(Settings, &Printer, &FrontPreview->Document(),
                                            &BackPreview->Document());
  PrintCommands = std::make_unique<TPrintCommands>(
      *Session, [this]() -> QPrinter & { return Printer.Printer(); }, [this] { RedrawPages(); },
      context.PrintDialogs ? std::move(context.PrintDialogs)
                           : std::make_unique<TQtPrintDialogs>(this));
  // The moment the event loop is about to wait is the idle moment: the queue of
  // events has just run empty.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { ApplicationEvents1Idle(); });

  if (!context.SettingsDialogs)
    context.SettingsDialogs = MakeSettingsDialogs();
  Dialogs = context.SettingsDialogs.get();
  DialogsForSettings = std::move(context.SettingsDialogs);
  // The back pane paints last of the window's first paint.
  BackPreview->installEventFilter(this);
  MoreMenu = new QMenu(this);
  ui->btnMore->setMenu(MoreMenu);
  FillMenu();
}

TfrmStempoCard::~TfrmStempoCard() {
  FormDestroy();
}

void TfrmStempoCard::MakeDialogs() {
  if (frmSettings)
    return;
  // After the window, as the program's start-up order has them, and its children: modal over
  // it, and gone with it.
  frmSettings = new TfrmSettings(
      Settings, std::move(DialogsForSettings),
      [this](const TPageShifts &shifts) { PrintAlignmentSheet(shifts); }, this);
  frmCustomStempoCard =
      new TfrmCustomStempoCard([this](const TStempoCartInfo &info) { ApplyCard(info); }, this);
  if (CustomCardToShow)
    frmCustomStempoCard->ShowCard(*std::exchange(CustomCardToShow, std::nullopt));
}

void TfrmStempoCard::FormCreate() {
  ApplyBiDiMode(this);
  TranslateComponent(this);
  // No application display name: Qt would append it to every window title, in the
  // language of the moment it was set. Qt's own dialogs speak the start-up language.
  UseQtCatalogue();
  CreatePreviews();
  LanguageCodes = std::make_unique<QStringList>();
  FillLanguages();
  FillCards();
  FitTexts(this);
}

void TfrmStempoCard::FormDestroy() {
  LanguageCodes.reset();
}

void TfrmStempoCard::CreatePreviews() {
  const int height = ui->cmbCarts->y() - PaneTop - PaneGap;
  for (const auto &[field, pane] :
       {std::pair{&FrontPreview, FrontPaneDesign}, std::pair{&BackPreview, BackPaneDesign}}) {
    auto *preview = new TPrintPreview(this);
    preview->setObjectName(QLatin1String(pane.Name));
    preview->setGeometry(pane.Left, PaneTop, pane.Width, height);
    QFont font(u"Arial"_s);
    font.setPixelSize(11);
    preview->setFont(font);
    preview->setFocusPolicy(Qt::NoFocus);
    preview->UsePrinterOptions = true;
    Anchors.Anchor(preview, TAnchors::Left | TAnchors::Top | TAnchors::Bottom);
    preview->show();
    *field = preview;
  }
}

void TfrmStempoCard::ArrangePreviews() {
  const int w = (width() - 2 * PaneMargin - PaneSpacing) / 2;
  const int backLeft = PaneMargin + w + PaneSpacing;
  ui->lblFront->move(PaneMargin, ui->lblFront->y());
  FrontPreview->setGeometry(PaneMargin, FrontPreview->y(), w, FrontPreview->height());
  ui->lblBack->move(backLeft, ui->lblBack->y());
  BackPreview->setGeometry(backLeft, BackPreview->y(), w, BackPreview->height());
}

void TfrmStempoCard::AddPreset(quint8 doubleSided, qint32 rowCount, qint32 cardCount,
                               qint32 headerRows, quint8 orientation) {
  Presets.append(TStempoCartInfo{rowCount, cardCount, headerRows, orientation, doubleSided});
}

void TfrmStempoCard::FillCards() {
  int index = ui->cmbCarts->currentIndex();
  const bool firstFill = index < 0;
  if (firstFill)
    index = 0;
  Presets.clear();
  for (const TStempoCartInfo &p : PresetTable())
    AddPreset(p.DoubleSided, p.RowCount, p.CardCount, p.HeaderRows, p.Orientation);
  if (firstFill)
    CurrentCardValue = Presets.first();
  ui->cmbCarts->clear();
  for (const TStempoCartInfo &p : std::as_const(Presets))
    ui->cmbCarts->addItem(CardDescription(p));
  ui->cmbCarts->addItem(Translate(u"Custom..."_s));
  ui->cmbCarts->setCurrentIndex(index);
  // The closed list grows to the longest description with the window's texts (FitTexts);
  // the open one draws its items with wider margins.
  FitList(ui->cmbCarts);
}

void TfrmStempoCard::FillLanguages() {
  ui->cmbLanguage->clear();
  ListLanguages(u"default"_s, *LanguageCodes);
  // The program's own language needs no catalogue: always there, to go back to.
  if (!LanguageCodes->contains(u"en"_s))
    LanguageCodes->prepend(u"en"_s);
  for (const QString &code : std::as_const(*LanguageCodes)) {
    const QString name = LanguageName(code);
    // An unknown code has no name, and the empty text would look up the catalogue's
    // header: show the code instead.
    ui->cmbLanguage->addItem(name.isEmpty() ? code : TranslateInDomain(u"languages"_s, name), code);
  }
  // Codes are listed in lower case, while the start-up language reads like nl_NL.
  const int selected = int(MatchLanguage(*LanguageCodes, CurrentLanguage()));
  ui->cmbLanguage->setCurrentIndex(selected);
  FitList(ui->cmbLanguage);
}

void TfrmStempoCard::cmbLanguageSelect() {
  const int index = ui->cmbLanguage->currentIndex();
  if (index < 0 || index >= LanguageCodes->size())
    return;
  const bool defaultHeader = Activated && Settings().HeaderText == DefaultHeaderText();
  SelectLanguage(LanguageCodes->at(index));
  RetranslateComponent(this);
  RetranslateComponent(frmSettings);
  RetranslateComponent(frmCustomStempoCard);
  FillLanguages();
  FillCards();
  FillMenu();
  ShowTitle();
  FitTexts(this);
  // Header lines still as the program gave them follow the language; lines the user wrote
  // stay as written.
  if (defaultHeader) {
    Settings().HeaderText = DefaultHeaderText();
    RedrawPages();
  }
}

void TfrmStempoCard::cmbCartsSelect() {
  const int index = ui->cmbCarts->currentIndex();
  const bool browsing = std::exchange(BrowsingCarts, false);
  if (index >= 0) {
    if (index == Presets.size()) {
      // Passing over "Custom..." with the keys shows it in the list; Enter opens it.
      if (browsing)
        return;
      OpenCustomCard();
      return;
    }
    CurrentCardValue = Presets.at(index);
    ShownCartIndex = index;
  }
  RedrawPages();
}

void TfrmStempoCard::OpenCustomCard() {
  MakeDialogs();
  const TStempoCartInfo before = CurrentCardValue;
  const int beforeIndex = ShownCartIndex;
  if (frmCustomStempoCard->exec() != TfrmCustomStempoCard::Cancelled) {
    ShownCartIndex = int(Presets.size());
    RedrawPages();
    return;
  }
  // The dialog applied each choice as it was made; Cancel brings back the layout before.
  ui->cmbCarts->setCurrentIndex(beforeIndex);
  ApplyCard(before);
}

void TfrmStempoCard::ApplyCard(TStempoCartInfo info) {
  CurrentCardValue = info;
  RedrawPages();
}

void TfrmStempoCard::DrawShownSheet() {
  Session->DrawShownSheet();
  FrontPreview->update();
  BackPreview->update();
}

void TfrmStempoCard::UsePrinterPaper() {
  Printer.Printer();
  if (!Printer.IsInstalled()) {
    // As when the first drawing found no printer: both panes empty, and the error told.
    FrontPreview->Clear();
    BackPreview->Clear();
    RedrawPages();
    return;
  }
  const QList<TPageRecord> &drawn = FrontPreview->Pages();
  if (!drawn.isEmpty() &&
      QSize(drawn.first().Width, drawn.first().Height) != Printer.PaperSizeLoMetric())
    RedrawPages();
}

void TfrmStempoCard::RedrawPages() {
  // The session prints and exports the layout the panes show.
  Session->SetCard(CurrentCardValue);
  FillSheets();
  DrawShownSheet();
}

void TfrmStempoCard::FillSheets() {
  const bool classList = !Settings().ClassList.isEmpty();
  const int sheets = Session->SheetCount();
  // Another layout or class list may make fewer sheets.
  Session->ShowSheet(Session->ShownSheet());
  ui->cmbSheet->setVisible(classList);
  for (QShortcut *key : std::as_const(SheetKeys))
    key->setEnabled(classList);
  if (!classList)
    return;
  const QSignalBlocker blocker(ui->cmbSheet);
  ui->cmbSheet->clear();
  for (int sheet = 0; sheet < sheets; ++sheet)
    ui->cmbSheet->addItem(FormatText(Translate(u"Sheet %d of %d"_s),
                                     {QString::number(sheet + 1), QString::number(sheets)}));
  ui->cmbSheet->setCurrentIndex(Session->ShownSheet());
  FitList(ui->cmbSheet);
}

void TfrmStempoCard::cmbSheetSelect() {
  const int index = ui->cmbSheet->currentIndex();
  if (index < 0 || index == Session->ShownSheet())
    return;
  Session->ShowSheet(index);
  DrawShownSheet();
}

void TfrmStempoCard::StepSheet(int step) {
  if (!ui->cmbSheet->isVisible())
    return;
  const int index = std::clamp(Session->ShownSheet() + step, 0, ui->cmbSheet->count() - 1);
  ui->cmbSheet->setCurrentIndex(index);
  cmbSheetSelect();
}

void TfrmStempoCard::FormActivate() {
  RedrawPages();
}

void TfrmStempoCard::FormResize() {
  Anchors.Apply(size());
  ArrangePreviews();
  // The anchors put controls back where they were designed, narrower than their texts.
  FitTexts(this);
}

void TfrmStempoCard::btnCloseClick() {
  close();
}

void TfrmStempoCard::btnSettingsClick() {
  MakeDialogs();
  frmSettings->SetCardCount(CurrentCardValue.CardCount);
  if (frmSettings->exec() == QDialog::Accepted)
    RedrawPages();
}

void TfrmStempoCard::lblCreditClick() {
  // Without a home page the label tells about the program instead. Whether the desktop
  // opened the address is not examined.
  const QString address = ConfiguredHomePage();
  if (address.isEmpty())
    ShowAbout(this);
  else
    QDesktopServices::openUrl(QUrl(address));
}

void TfrmStempoCard::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Drawn once, when first shown: coming back from a dialog or another program is
  // no new start.
  if (!Activated) {
    Activated = true;
    Guarded(this, [this] {
      RestoreWindow();
      activateWindow();
      FormActivate();
    });
  }
}

void TfrmStempoCard::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  // Never drawn, never read: there is nothing to keep.
  if (!Activated)
    return;
  // The window closes all the same; the user learns what was not kept.
  Guarded(this, [this] {
    TSettings &settings = Settings();
    settings.Layout = LayoutArgument(CurrentCardValue);
    settings.WindowPlace = QString::fromLatin1(saveGeometry().toBase64());
    if (settings.Layout == KeptLayout && settings.WindowPlace == KeptPlace)
      return;
    try {
      settings.SaveWindowState();
      KeptLayout = settings.Layout;
      KeptPlace = settings.WindowPlace;
    } catch (const TUserError &error) {
      Dialogs->ShowMessage(this, error.Message);
    }
  });
}

void TfrmStempoCard::RestoreWindow() {
  const TSettings &settings = Settings();
  KeptLayout = settings.Layout;
  KeptPlace = settings.WindowPlace;
  if (const std::optional<TStempoCartInfo> card = LayoutOfArgument(settings.Layout))
    ShowCard(*card);
  if (settings.WindowPlace.isEmpty() ||
      !restoreGeometry(QByteArray::fromBase64(settings.WindowPlace.toLatin1())))
    FitToScreen();
}

void TfrmStempoCard::FitToScreen() {
  const QScreen *screen = this->screen();
  if (!screen)
    return;
  const QRect available = screen->availableGeometry();
  // The frame is not known before the window is shown; a title bar is about this high.
  const int frame = std::max(frameGeometry().height() - height(),
                             style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  if (height() + frame > available.height())
    resize(width(), std::max(minimumHeight(), available.height() - frame));
}

void TfrmStempoCard::ShowCard(const TStempoCartInfo &card) {
  CurrentCardValue = card;
  const qsizetype preset = Presets.indexOf(card);
  ShownCartIndex = int(preset >= 0 ? preset : Presets.size());
  ui->cmbCarts->setCurrentIndex(ShownCartIndex);
  if (preset >= 0)
    return;
  if (frmCustomStempoCard)
    frmCustomStempoCard->ShowCard(card);
  else
    CustomCardToShow = card;
}

void TfrmStempoCard::FillMenu() {
  MoreMenu->clear();
  const auto add = [this](const QString &text, const QKeySequence &key, auto slot) {
    QAction *action = MoreMenu->addAction(text, this, [this, slot] { Guarded(this, slot); });
    action->setShortcut(key);
    // Also from the window, with the menu closed.
    addAction(action);
    return action;
  };
  add(Translate(u"Save as &PDF..."_s), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
    SaveAsPdf();
  })->setObjectName(u"actSaveAsPdf"_s);
  MoreMenu->addSeparator();
  add(Translate(u"&Open settings..."_s), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
    OpenSettingsFile();
  })->setObjectName(u"actOpenSettings"_s);
  add(Translate(u"Save settings &as..."_s), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
    SaveSettingsAs();
  })->setObjectName(u"actSaveSettingsAs"_s);
  MoreMenu->addSeparator();
  add(Translate(u"&Help"_s), QKeySequence(Qt::Key_F1), [this] {
    ShowHelp(this);
  })->setObjectName(u"actHelp"_s);
  add(Translate(u"A&bout Stempo Cards"_s), QKeySequence(), [this] {
    ShowAbout(this);
  })->setObjectName(u"actAbout"_s);
}

void TfrmStempoCard::SaveAsPdf() {
  const std::optional<QString> name = Dialogs->ChooseExportFile(this);
  if (!name)
    return;
  TExportChoice choice;
  choice.Output = *name;
  choice.Format = ExportFormatOf(*name).value_or(TExportFormat::Pdf);
  // No paper of its own: on the printer's, as the panes show it, once the printer is asked.
  UsePrinterPaper();
  Session->Export(choice);
}

void TfrmStempoCard::OpenSettingsFile() {
  const std::optional<QString> name = Dialogs->ChooseSettingsFile(this, false);
  if (!name)
    return;
  // The run reads the settings object that is about to go.
  Session->DropRun();
  const TSettings &settings = OpenSettings(*name);
  NamedSettingsFile = *name;
  ShowTitle();
  if (const std::optional<TStempoCartInfo> card = LayoutOfArgument(settings.Layout))
    ShowCard(*card);
  RedrawPages();
}

void TfrmStempoCard::SaveSettingsAs() {
  const std::optional<QString> name = Dialogs->ChooseSettingsFile(this, true);
  if (!name)
    return;
  TSettings &settings = Settings();
  settings.Layout = LayoutArgument(CurrentCardValue);
  settings.SaveAs(*name);
  NamedSettingsFile = *name;
  ShowTitle();
}

void TfrmStempoCard::ShowTitle() {
  const QString caption = Translate(u"Stempo Cards"_s);
  setWindowTitle(NamedSettingsFile.isEmpty()
                     ? caption
                     : FormatText(Translate(u"%s - Stempo Cards"_s),
                                  {QFileInfo(NamedSettingsFile).fileName()}));
}

void TfrmStempoCard::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfrmStempoCard::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Escape:
    ui->btnClose->click();
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter: {
    // Enter presses the button that has the focus, and the default button otherwise.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    (focused ? focused : ui->btnPrintAll)->click();
    return;
  }
  default:
    QWidget::keyPressEvent(event);
  }
}

bool TfrmStempoCard::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->cmbCarts && event->type() == QEvent::KeyPress &&
      !ui->cmbCarts->view()->isVisible()) {
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The list answers the key at once; a key that moved nothing leaves no flag behind.
      BrowsingCarts = true;
      QTimer::singleShot(0, this, [this] { BrowsingCarts = false; });
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (ui->cmbCarts->currentIndex() == Presets.size()) {
        Guarded(this, [this] { OpenCustomCard(); });
        return true;
      }
      break;
    default:
      break;
    }
  }
  if (watched == BackPreview && event->type() == QEvent::Paint && StartState == TStart::Painting)
    StartState = TStart::Painted;
  if (watched == ui->lblCredit && event->type() == QEvent::MouseButtonRelease) {
    Guarded(this, [this] { lblCreditClick(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmStempoCard::btnPrintAllClick() {
  PrintCommands->PrintAll();
}

void TfrmStempoCard::btnPrintFrontClick() {
  PrintCommands->PrintFront();
}

void TfrmStempoCard::btnPrintBackClick() {
  PrintCommands->PrintBack();
}

void TfrmStempoCard::btnPrintSetupClick() {
  PrintCommands->PrintSetup();
}

void TfrmStempoCard::PrintAlignmentSheet(const TPageShifts &shifts) {
  PrintCommands->PrintAlignmentSheet(shifts);
}

void TfrmStempoCard::ApplicationEvents1Idle() {
  ui->btnPrintBack->setEnabled(BackPreview->PageCount() > 0);
  // What the first paint did not need is done after it, a step at each idle moment, so that
  // the user's input comes between them: the print system's answer on the paper, then the
  // dialogs. Queued, as a box a step shows waits in an event loop of its own, which must not
  // start from inside the loop's wait.
  if (StartState == TStart::Painting || StartState == TStart::Started || StartStepQueued)
    return;
  StartStepQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        StartStepQueued = false;
        if (StartState == TStart::Painted) {
          // Every command that prints or exports asks for the paper first too, so the pages are
          // drawn again on it before the user can do anything with them.
          StartState = TStart::PaperKnown;
          Guarded(this, [this] { UsePrinterPaper(); });
          return;
        }
        StartState = TStart::Started;
        Guarded(this, [this] { MakeDialogs(); });
        Q_EMIT Started();
      },
      Qt::QueuedConnection);
}
