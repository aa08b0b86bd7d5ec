// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main() of every test executable is the harness's (TestMain.cpp): a fixed platform,
// language, locale, 96 dpi and a private runtime folder, so that a test's outcome does not
// depend on the machine or the developer's desktop. A test file ends with
//   STEMPO_TEST_MAIN(TestClass)
// and a test that needs something before the application object exists says so with hooks:
//   STEMPO_TEST_MAIN_WITH(TestClass, {.BeforeApplication = [] { UseLanguage("nl_NL.UTF-8"); },
//                                     .MakeApplication = StempoTest::MakeApplication<TMyApp>})
// A hook left out keeps the harness's default.
#include "TestSkip.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <memory>

// A window-free test links the core alone and gets no Widgets to create an application of.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

namespace StempoTest {

using TMakeApplication = std::unique_ptr<QCoreApplication> (*)(int &argc, char **argv);

template <class TApplication>
std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char **argv) {
  return std::make_unique<TApplication>(argc, argv);
}

struct THooks {
  // Runs after the harness's own environment and before the application object exists, so
  // that it may change what the application reads at its start (a start-up language, say).
  void (*BeforeApplication)() = nullptr;
  // Makes the application object (the program's own class, say) in place of the default: a
  // QApplication, or a QGuiApplication for a window-free test.
  TMakeApplication MakeApplication = nullptr;
};

struct TTestEntry {
  std::unique_ptr<QObject> (*MakeTest)();
  void (*SetSourcePath)(); // in the test's own file, for QFINDTESTDATA
  TMakeApplication DefaultApplication;
  THooks Hooks;
};

// The test class of this executable, named by STEMPO_TEST_MAIN in its file.
extern const TTestEntry ThisTest;

} // namespace StempoTest

// The JPEG reader reports on the broken files that the picture tests feed it on purpose;
// the tests check our own message instead. The harness calls it for every test.
void QuietKnownNotes();

// The offscreen platform cannot pass a window's size limits to a window system it does not
// have and says so each time a dialog's limits change. Call from initTestCase, once Qt Test
// logs the messages, so that the note is dropped before it reaches the log.
void QuietOffscreenSizeHints();

// Every handler of the program catches its own errors: the line the application object logs
// for an error that reached it fails the test. A test of that last resort says first that one
// such line will come; it fails when none does.
void ExpectLastResort();

// The start-up language of the program under test: LANG alone, since LC_ALL, LC_MESSAGES and
// LANGUAGE of the developer's session would come first.
void UseLanguage(const char *lang);

#define STEMPO_TEST_MAIN_WITH(TestClass, ...)                                                      \
  const StempoTest::TTestEntry StempoTest::ThisTest{                                               \
      []() -> std::unique_ptr<QObject> { return std::make_unique<TestClass>(); },                  \
      [] { QTEST_SET_MAIN_SOURCE_PATH }, StempoTest::MakeApplication<TTestApplication>,            \
      StempoTest::THooks __VA_ARGS__};

#define STEMPO_TEST_MAIN(TestClass) STEMPO_TEST_MAIN_WITH(TestClass, {})
