// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box and the help window of the main window.
#include <QString>

class QWidget;

// The home page the build was configured with, as the current language's catalogue has it;
// empty when none was configured or the catalogue's is no web address.
QString ConfiguredHomePage();

// The program's name, version, what it does, its licence with the licence's full text a
// button away, and the home page as a link when there is one. Modal over parent.
void ShowAbout(QWidget *parent);
// The same with this home page (empty: none); one that is no web address is not shown.
void ShowAbout(QWidget *parent, const QString &homePage);

// The README's user sections in a window of the program (no web browser needed), in the
// current language where the help has it. One window per parent: shown again, it reloads.
// Escape closes it.
void ShowHelp(QWidget *parent);
// The same from the help folder given.
void ShowHelp(QWidget *parent, const QString &helpDirectory);
