// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main of every test executable: a fixed platform and locale, so that a
// test's outcome does not depend on the machine or the developer's desktop.
#include <QLocale>
// A window-free test links the core alone and gets no Widgets to create an application of.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif
#include <QTemporaryDir>
#include <QTest>

#define STEMPO_TEST_MAIN(TestClass)                                                                \
  int main(int argc, char **argv) {                                                                \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                            \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                                     \
    qputenv("LANG", "C");                                                                          \
    /* A private runtime folder, as a desktop session has one: no warning about its absence. */    \
    QTemporaryDir runtimeDir;                                                                      \
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))                                            \
      qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                                 \
    QLocale::setDefault(QLocale::c());                                                             \
    TTestApplication app(argc, argv);                                                              \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestClass tc;                                                                                  \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);                                                          \
  }
