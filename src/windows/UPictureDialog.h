// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file dialog for the background picture: the kinds the picture loader reads, and a
// preview of the picture under the cursor.
#include <QFileDialog>

class QLabel;

class TOpenPictureDialog : public QFileDialog {
  Q_OBJECT
public:
  // Starts at fileName when it is given: in its folder, with its name filled in.
  explicit TOpenPictureDialog(QWidget *parent = nullptr, const QString &fileName = QString());

  // The name filters offered, all picture kinds first.
  static QStringList PictureFilters();
  // Shows the picture of the file in the preview, or nothing when it is none.
  void ShowPreview(const QString &path);

private:
  QLabel *lblPreview = nullptr;
};
