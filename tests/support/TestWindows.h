// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows as a test reaches them: through the object names of their controls
// and panes, as a user's tools would, not through their members.
#include "app/UProgram.h"
#include "windows/TPrintPreview.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QComboBox>
#include <QObject>

// The control or pane of that name and type under parent; a missing one ends the test run,
// since every test after it would only report the same mistake.
template <class T> T *Child(const QObject *parent, const char *name) {
  T *found = parent->findChild<T *>(QLatin1String(name));
  if (!found)
    qFatal("no %s named %s in %s", T::staticMetaObject.className(), name,
           qPrintable(parent->objectName()));
  return found;
}

// The main window's dialogs, children of it; made now when the window has not yet made them
// after its first paint (which changes nothing the window shows).
inline TfrmSettings *SettingsDialog(const TfrmStempoCard *main) {
  const_cast<TfrmStempoCard *>(main)->MakeDialogs();
  return Child<TfrmSettings>(main, "frmSettings");
}
inline TfrmCustomStempoCard *CustomDialog(const TfrmStempoCard *main) {
  const_cast<TfrmStempoCard *>(main)->MakeDialogs();
  return Child<TfrmCustomStempoCard>(main, "frmCustomStempoCard");
}
inline TPrintPreview *FrontPane(const TfrmStempoCard *main) {
  return Child<TPrintPreview>(main, "FrontPreview");
}
inline TPrintPreview *BackPane(const TfrmStempoCard *main) {
  return Child<TPrintPreview>(main, "BackPreview");
}

// A control's text as it is drawn: a mnemonic's & is an underline, not a character, and && is
// an ampersand.
inline QString ShownText(const QString &text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size())
      ++i;
    shown += text[i];
  }
  return shown;
}

// The language codes of the language list, in its order.
inline QStringList LanguageCodes(const TfrmStempoCard *main) {
  const auto *list = Child<QComboBox>(main, "cmbLanguage");
  QStringList codes;
  for (int i = 0; i < list->count(); ++i)
    codes.append(list->itemData(i).toString());
  return codes;
}
