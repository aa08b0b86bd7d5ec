// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UDisplayProbe.h"

#include "util/UPlatform.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

// Qt's own option, in either of the forms Qt reads.
bool NamesPlatform(const char *argument) {
  return qstrcmp(argument, "-platform") == 0 || qstrcmp(argument, "--platform") == 0;
}

} // namespace

bool HasDisplay(int argc, char **argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i)
    if (NamesPlatform(argv[i]))
      platform = argv[i + 1];
  // A display that is named but does not answer (an X server that is gone, a session's
  // variables in another terminal) is no display.
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY") && platform::X11DisplayAnswers();
  const bool wayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && platform::WaylandDisplayAnswers();
  if (platform.isEmpty())
    return x11 || wayland;
  // "xcb:option" and "wayland;xcb" name the platforms the same way Qt reads them.
  for (const QByteArray &name : platform.split(';')) {
    const qsizetype colon = name.indexOf(':');
    const QByteArray plugin = (colon < 0 ? name : name.left(colon)).trimmed();
    if (plugin == "xcb" ? x11 : plugin.startsWith("wayland") ? wayland : true)
      return true;
  }
  return false;
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return true;
#endif
}

std::vector<char *> WithoutPlatformArgument(int argc, char **argv) {
  std::vector<char *> kept;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && i + 1 < argc && NamesPlatform(argv[i])) {
      ++i;
      continue;
    }
    kept.push_back(argv[i]);
  }
  kept.push_back(nullptr);
  return kept;
}
