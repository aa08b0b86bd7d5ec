// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing files so that nothing hangs and nothing is lost: reads open only
// regular files and never wait on the open; writes replace a file with its complete new
// contents or leave it exactly as it was.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;
class QSaveFile;

// Opens path for reading into file when it is a regular file; a pipe, a device, a folder or a
// file of /proc or /sys fails at once, as does a missing or unreadable file.
bool OpenRegularFile(QFile &file, const QString &path);

// True when both names lead to the same file as the file system sees it: the same volume and
// file number when both exist (links, "..", letter case), the same canonical path otherwise.
bool IsSameFile(const QString &a, const QString &b);

// The text "Unable to write to %s" with the file's full path.
QString UnableToWriteText(const QString &path);

// New contents for one or more files that take their places only once all of them are
// written in full: each file is written beside its target, every write and the final flush
// are checked, the data is synced to the disk, and only then is each renamed over its target.
// A failure throws TUserError "Unable to write to %s" naming the file, and leaves every
// target that was not yet replaced byte for byte as it was.
class TFileReplacement {
public:
  TFileReplacement();
  ~TFileReplacement(); // a replacement not committed leaves every target alone
  TFileReplacement(const TFileReplacement &) = delete;
  TFileReplacement &operator=(const TFileReplacement &) = delete;

  // The device to write path's new contents to. Write errors need not be checked there,
  // short writes on a full disk included: Commit finds them.
  QIODevice &Add(const QString &path);
  void Commit();

private:
  class TCheckedWriter;
  struct TFile {
    std::unique_ptr<QSaveFile> File;
    std::unique_ptr<TCheckedWriter> Writer;
  };
  std::vector<TFile> Files;
};

// One file replaced by bytes, as above.
void ReplaceFile(const QString &path, const QByteArray &bytes);
