// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing files so that nothing hangs and nothing is lost: reads open only
// regular files and never wait on the open; writes replace a file with its complete new
// contents or leave it exactly as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;

// Opens path for reading into file when it is a regular file; a pipe, a device, a folder or a
// file of /proc or /sys fails at once, as does a missing or unreadable file.
bool OpenRegularFile(QFile &file, const QString &path);

// True when both names lead to the same file as the file system sees it: the same volume and
// file number when both exist (links, "..", letter case), the same canonical path otherwise.
bool IsSameFile(const QString &a, const QString &b);

// The files a piece of work reads, which its output must never replace.
enum class TReadFile { SettingsFile, BackgroundPicture, ClassList, Program };
// Throws TUserError, naming output and what it is, when output is the file input that the
// work reads as kind; nothing has been written then.
void RefuseInputAsOutput(const QString &output, const QString &input, TReadFile kind);

// The text "Unable to write to %s" with the file's full path.
QString UnableToWriteText(const QString &path);

// New contents for one or more files that take their places together: each is written
// beside its target with every write checked, synced to the disk, and only then renamed over
// its target; should a later rename fail, the files already replaced get their old contents
// back. Only a regular file is replaced or a new one made: a folder, device, pipe or socket
// is refused before anything is written, a link (also one to a folder on the way) is
// followed only where the system's protected-symlinks rule allows (never a link to nothing),
// and in a shared sticky folder such as /tmp a file of another user is left alone. The
// replaced file keeps its owner, group and mode as far as the user may set them. Two sets of
// files put in place in one folder at once take turns; a set that another program keeps
// waiting for more than a few seconds fails as busy.
// A failure throws TUserError naming the file and the reason, and leaves every target byte
// for byte as it was.
class TFileReplacement {
public:
  // How long a set waits for another program's set in the same folder. Ours hold the folder
  // only while they rename, which takes milliseconds; a program that holds it longer is not
  // one of ours, and the user hears of it instead of waiting for ever.
  static constexpr std::chrono::milliseconds DefaultTurnWait{3000};

  explicit TFileReplacement(std::chrono::milliseconds turnWait = DefaultTurnWait);
  ~TFileReplacement(); // a replacement not committed leaves every target alone
  TFileReplacement(const TFileReplacement &) = delete;
  TFileReplacement &operator=(const TFileReplacement &) = delete;

  // Checks every target before anything is written. Throws as Add would.
  void Check(const QStringList &paths) const;
  // The device to write path's new contents to. Write errors need not be checked there,
  // short writes on a full disk included: Commit finds them.
  QIODevice &Add(const QString &path);
  // The file added last is complete: it is synced and closed now instead of at Commit, so
  // that a set of thousands of files holds one open file at a time. Throws as Commit would.
  void FinishLast();
  void Commit();
  // For a writer that gave up on the device added for path: throws with the reason the
  // device met, or "Unable to write to %s" alone when it met none.
  [[noreturn]] void ThrowWriteFailure(const QString &path) const;

private:
  class TCheckedWriter;
  std::vector<std::unique_ptr<TCheckedWriter>> Files;
  std::chrono::milliseconds TurnWait;
};

// One file replaced by bytes, as above.
void ReplaceFile(const QString &path, const QByteArray &bytes);
