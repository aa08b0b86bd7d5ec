// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UAboutBox.h"
#include "UVersion.h"

#include "i18n/UHelpFiles.h"
#include "i18n/UTranslate.h"
#include "util/UFileAccess.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char ProgramName[] = "Stempo Cards";
// What the windows ask for at most; a small screen (1093 × 580 and smaller) gets less, and
// every window here can be resized.
constexpr QSize LicenceSize(640, 460);
constexpr QSize HelpSize(800, 500);
constexpr int AboutTextWidth = 380;

// The wanted size, made to fit the screen of parent with room for a frame and a panel.
QSize FittedSize(const QWidget *parent, QSize wanted) {
  const QScreen *screen = parent ? parent->screen() : nullptr;
  if (!screen)
    return wanted;
  const QSize room = screen->availableSize() - QSize(40, 80);
  return wanted.boundedTo(room.expandedTo(QSize(200, 150)));
}

QString LicenceText() {
  // Compiled in from the COPYING file of the source tree: the text is there wherever the
  // program runs.
  QFile file(u":/licence/COPYING"_s);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

void ShowLicence(QWidget *parent) {
  QDialog dialog(parent);
  dialog.setObjectName(u"dlgLicence"_s);
  dialog.setWindowTitle(Translate(u"Licence"_s));
  auto *layout = new QVBoxLayout(&dialog);
  auto *text = new QPlainTextEdit(&dialog);
  text->setObjectName(u"txtLicence"_s);
  text->setReadOnly(true);
  // The licence is laid out for a fixed-width face.
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setPlainText(LicenceText());
  layout->addWidget(text);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(FittedSize(parent, LicenceSize));
  dialog.exec();
}

// Shows each picture of a text browser no wider than the browser's page: a screenshot wider
// than the window is scaled down to its width in its proportions, so that the help never
// scrolls sideways for a picture; a narrower one keeps its own size. Follows every resize.
class TPictureFitter final : public QObject {
public:
  explicit TPictureFitter(QTextBrowser *browser)
      : QObject(browser)
      , Browser(browser)
      , Viewport(browser->viewport()) {
    Viewport->installEventFilter(this);
    // The vertical scroll bar comes and goes as the text is laid out, without a resize of the
    // page that the event filter would see; the layout's new size tells. Fitted once the
    // layout is done, not from inside it.
    connect(browser->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
              if (!Queued) {
                Queued = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                      Queued = false;
                      Fit();
                    },
                    Qt::QueuedConnection);
              }
            });
  }

  void Fit() {
    // Setting a picture's size lays the text out anew, which may show or hide the vertical
    // scroll bar and so narrow or widen the page while this runs: then it fits once more.
    if (Busy) {
      Again = true;
      return;
    }
    Busy = true;
    for (int pass = 0; pass < 3; ++pass) {
      Again = false;
      FitTo(std::max<qreal>(1, Browser->viewport()->width() -
                                   2 * Browser->document()->documentMargin()));
      if (!Again)
        break;
    }
    Busy = false;
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The viewport as it was at the start: the filter also sees the events of the browser's
    // destruction, when the browser is no scroll area any more to ask.
    if (watched == Viewport && event->type() == QEvent::Resize)
      Fit();
    return QObject::eventFilter(watched, event);
  }

private:
  void FitTo(qreal room) {
    QTextDocument *document = Browser->document();
    struct TPicture {
      int Position;
      int Length;
      QTextImageFormat Format;
    };
    QList<TPicture> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          pictures.append({it.fragment().position(), it.fragment().length(),
                           it.fragment().charFormat().toImageFormat()});
    // Formats are set once the walk is over: setting one may join or split fragments.
    QTextCursor cursor(document);
    for (TPicture &picture : pictures) {
      const QSize natural = NaturalSize(picture.Format.name());
      if (natural.isEmpty())
        continue;
      const qreal width = std::min<qreal>(natural.width(), room);
      const qreal height = natural.height() * width / natural.width();
      if (picture.Format.width() == width && picture.Format.height() == height)
        continue;
      picture.Format.setWidth(width);
      picture.Format.setHeight(height);
      cursor.setPosition(picture.Position);
      cursor.setPosition(picture.Position + picture.Length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(picture.Format);
    }
  }

  QSize NaturalSize(const QString &name) {
    const auto known = Sizes.constFind(name);
    if (known != Sizes.cend())
      return *known;
    const QVariant resource =
        Browser->document()->resource(QTextDocument::ImageResource, QUrl(name));
    QSize size;
    if (resource.typeId() == QMetaType::QImage)
      size = resource.value<QImage>().size();
    else if (resource.typeId() == QMetaType::QPixmap)
      size = resource.value<QPixmap>().size();
    else if (resource.typeId() == QMetaType::QByteArray)
      size = QImage::fromData(resource.toByteArray()).size();
    Sizes.insert(name, size);
    return size;
  }

  QTextBrowser *Browser;
  QWidget *Viewport;
  QHash<QString, QSize> Sizes;
  bool Busy = false;
  bool Again = false;
  bool Queued = false;
};

QLabel *AddLabel(QWidget *dialog, QVBoxLayout *layout, const char *name, const QString &text) {
  auto *label = new QLabel(text, dialog);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  // Wide enough for the licence sentence on three lines, not one word a line.
  label->setMinimumWidth(AboutTextWidth);
  layout->addWidget(label);
  return label;
}

} // namespace

QString ConfiguredHomePage() {
  const QString configured = QStringLiteral(STEMPO_HOMEPAGE);
  if (configured.isEmpty())
    return {};
  // The address comes from a catalogue, which is outside input: only a web address is
  // handed to the desktop.
  const QString address = Translate(configured);
  return IsWebAddress(address) ? address : QString();
}

void ShowAbout(QWidget *parent) {
  ShowAbout(parent, ConfiguredHomePage());
}

void ShowAbout(QWidget *parent, const QString &homePage) {
  QDialog dialog(parent);
  dialog.setObjectName(u"dlgAbout"_s);
  const QString name = QLatin1String(ProgramName);
  dialog.setWindowTitle(FormatText(Translate(u"About %s"_s), {name}));
  auto *layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QLabel *title = AddLabel(&dialog, layout, "lblProgramName", name);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  AddLabel(&dialog, layout, "lblVersion",
           FormatText(Translate(u"Version %s"_s), {QStringLiteral(STEMPO_VERSION)}));
  AddLabel(&dialog, layout, "lblSummary", Translate(u"Lay out, preview and print stamp cards"_s));
  AddLabel(
      &dialog, layout, "lblLicence",
      FormatText(Translate(u"Free software under the GNU General Public License, version 3 or (at "
                           "your option) any later version (%s)."_s),
                 {u"GPL-3.0-or-later"_s}));
  if (IsWebAddress(homePage)) {
    // A link: the sentence is escaped for rich text before the address goes in.
    const QString link =
        u"<a href=\"%1\">%2</a>"_s.arg(homePage.toHtmlEscaped(), homePage.toHtmlEscaped());
    QLabel *home = AddLabel(&dialog, layout, "lblHomePage", QString());
    home->setTextFormat(Qt::RichText);
    home->setText(FormatText(Translate(u"Home page: %s"_s).toHtmlEscaped(), {link}));
    home->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(home, &QLabel::linkActivated, home, [](const QString &address) {
      if (IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address));
    });
  }

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QPushButton *licence =
      buttons->addButton(Translate(u"&Licence text"_s), QDialogButtonBox::ActionRole);
  licence->setObjectName(u"btnLicence"_s);
  QObject::connect(licence, &QPushButton::clicked, &dialog, [&dialog] { ShowLicence(&dialog); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  buttons->button(QDialogButtonBox::Close)->setDefault(true);
  layout->addWidget(buttons);
  dialog.exec();
}

void ShowHelp(QWidget *parent) {
  ShowHelp(parent, DefaultHelpDirectory(QCoreApplication::applicationDirPath()));
}

void ShowHelp(QWidget *parent, const QString &helpDirectory) {
  auto *dialog =
      parent ? parent->findChild<QDialog *>(u"dlgHelp"_s, Qt::FindDirectChildrenOnly) : nullptr;
  QTextBrowser *browser = nullptr;
  if (dialog) {
    browser = dialog->findChild<QTextBrowser *>(u"txtHelp"_s);
  } else {
    dialog = new QDialog(parent);
    dialog->setObjectName(u"dlgHelp"_s);
    // A window of its own beside the main window, with the frame's buttons to make it larger.
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(dialog);
    browser = new QTextBrowser(dialog);
    browser->setObjectName(u"txtHelp"_s);
    new TPictureFitter(browser);
    // The README links nothing the window could follow; web addresses are for a browser.
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl &url) {
      if (IsWebAddress(url.toString()))
        QDesktopServices::openUrl(url);
    });
    layout->addWidget(browser);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->setMinimumSize(300, 200);
    dialog->resize(FittedSize(parent, HelpSize));
  }
  dialog->setWindowTitle(Translate(u"Help"_s));

  const QString file = HelpFile(helpDirectory, CurrentLanguage());
  QFile readme(file);
  if (file.isEmpty() || !OpenRegularFile(readme, file)) {
    browser->setPlainText(FormatText(
        Translate(u"The help cannot be shown: %s cannot be read."_s),
        {QDir::toNativeSeparators(QDir(helpDirectory).absoluteFilePath(u"README.md"_s))}));
  } else {
    // The pictures are named relative to the README.
    const QString folder = QFileInfo(file).absolutePath();
    browser->setSearchPaths({folder});
    browser->document()->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    browser->document()->setMarkdown(UserSections(QString::fromUtf8(readme.readAll())));
    for (QObject *child : browser->children())
      if (auto *fitter = dynamic_cast<TPictureFitter *>(child))
        fitter->Fit();
  }
  // From the top, also when the window was last left further down.
  browser->moveCursor(QTextCursor::Start);
  // A help window already open comes to the front.
  if (dialog->isVisible())
    dialog->raise();
  dialog->show();
  dialog->activateWindow();
}
