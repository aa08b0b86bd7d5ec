// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UAboutBox.h"
#include "UVersion.h"

#include "i18n/UHelpFiles.h"
#include "i18n/UTranslate.h"
#include "util/UFileAccess.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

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
  QFile file(QStringLiteral(":/licence/COPYING"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

void ShowLicence(QWidget *parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("dlgLicence"));
  dialog.setWindowTitle(Translate(QStringLiteral("Licence")));
  auto *layout = new QVBoxLayout(&dialog);
  auto *text = new QPlainTextEdit(&dialog);
  text->setObjectName(QStringLiteral("txtLicence"));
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
  dialog.setObjectName(QStringLiteral("dlgAbout"));
  const QString name = QLatin1String(ProgramName);
  dialog.setWindowTitle(FormatText(Translate(QStringLiteral("About %s")), {name}));
  auto *layout = new QVBoxLayout(&dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QLabel *title = AddLabel(&dialog, layout, "lblProgramName", name);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  AddLabel(&dialog, layout, "lblVersion",
           FormatText(Translate(QStringLiteral("Version %s")), {QStringLiteral(STEMPO_VERSION)}));
  AddLabel(&dialog, layout, "lblSummary",
           Translate(QStringLiteral("Lay out, preview and print stamp cards")));
  AddLabel(&dialog, layout, "lblLicence",
           FormatText(Translate(QStringLiteral(
                          "Free software under the GNU General Public License, version 3 or (at "
                          "your option) any later version (%s).")),
                      {QStringLiteral("GPL-3.0-or-later")}));
  if (IsWebAddress(homePage)) {
    // A link: the sentence is escaped for rich text before the address goes in.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(homePage.toHtmlEscaped(), homePage.toHtmlEscaped());
    QLabel *home = AddLabel(&dialog, layout, "lblHomePage", QString());
    home->setTextFormat(Qt::RichText);
    home->setText(FormatText(Translate(QStringLiteral("Home page: %s")).toHtmlEscaped(), {link}));
    home->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(home, &QLabel::linkActivated, home, [](const QString &address) {
      if (IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address));
    });
  }

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QPushButton *licence =
      buttons->addButton(Translate(QStringLiteral("&Licence text")), QDialogButtonBox::ActionRole);
  licence->setObjectName(QStringLiteral("btnLicence"));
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
      parent ? parent->findChild<QDialog *>(QStringLiteral("dlgHelp"), Qt::FindDirectChildrenOnly)
             : nullptr;
  QTextBrowser *browser = nullptr;
  if (dialog) {
    browser = dialog->findChild<QTextBrowser *>(QStringLiteral("txtHelp"));
  } else {
    dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("dlgHelp"));
    // A window of its own beside the main window, with the frame's buttons to make it larger.
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(dialog);
    browser = new QTextBrowser(dialog);
    browser->setObjectName(QStringLiteral("txtHelp"));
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
  dialog->setWindowTitle(Translate(QStringLiteral("Help")));

  const QString file = HelpFile(helpDirectory, CurrentLanguage());
  QFile readme(file);
  if (file.isEmpty() || !OpenRegularFile(readme, file)) {
    browser->setPlainText(
        FormatText(Translate(QStringLiteral("The help cannot be shown: %s cannot be read.")),
                   {QDir::toNativeSeparators(
                       QDir(helpDirectory).absoluteFilePath(QStringLiteral("README.md")))}));
  } else {
    // The pictures are named relative to the README.
    const QString folder = QFileInfo(file).absolutePath();
    browser->setSearchPaths({folder});
    browser->document()->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    browser->document()->setMarkdown(UserSections(QString::fromUtf8(readme.readAll())));
  }
  // From the top, also when the window was last left further down.
  browser->moveCursor(QTextCursor::Start);
  // A help window already open comes to the front.
  if (dialog->isVisible())
    dialog->raise();
  dialog->show();
  dialog->activateWindow();
}
