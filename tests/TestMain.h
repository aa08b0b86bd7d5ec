// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main of every test executable: a fixed platform and locale, so that a
// test's outcome does not depend on the machine or the developer's desktop.
#include <QLocale>
#include <QLoggingCategory>
// A window-free test links the core alone and gets no Widgets to create an application of.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif
#include "TestSkip.h"

#include <QTemporaryDir>
#include <QTest>

// The JPEG reader reports on the broken files that the picture tests feed it on purpose;
// the tests check our own message instead.
inline void QuietKnownNotes() {
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
}

// The offscreen platform cannot pass a window's size limits to a window system it does not
// have and says so each time a dialog's limits change. Call from initTestCase, once Qt Test
// logs the messages, so that the note is dropped before it reaches the log.
inline void QuietOffscreenSizeHints() {
  static const QtMessageHandler logger = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
          logger(type, context, message);
      });
}

// The start-up language of the program under test: LANG alone, since LC_ALL, LC_MESSAGES and
// LANGUAGE of the developer's session would come first.
inline void UseLanguage(const char *lang) {
  for (const char *over : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
    qunsetenv(over);
  qputenv("LANG", lang);
}

#define STEMPO_TEST_MAIN(TestClass)                                                                \
  int main(int argc, char **argv) {                                                                \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                            \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                                     \
    UseLanguage("C");                                                                              \
    /* A private runtime folder, as a desktop session has one: no warning about its absence. */    \
    QTemporaryDir runtimeDir;                                                                      \
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))                                            \
      qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                                 \
    QLocale::setDefault(QLocale::c());                                                             \
    TTestApplication app(argc, argv);                                                              \
    QuietKnownNotes();                                                                             \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestClass tc;                                                                                  \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);                                                          \
  }
