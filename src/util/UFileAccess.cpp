// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UFileAccess.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The platform layer takes UTF-8 on every system; on Windows the system's 8-bit encoding
// would lose the names it cannot spell.
std::string NativePath(const QString &path) {
  return QDir::toNativeSeparators(path).toStdString();
}

// A file that does not exist yet is named by its folder's canonical path and its own name.
QString CanonicalName(const QString &path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty())
    return canonical;
  const QString folder = info.absoluteDir().canonicalPath();
  return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                          : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

bool OpenRegularFile(QFile &file, const QString &path) {
  if (path.isEmpty() || path.contains(QChar(0)))
    return false;
  const int fd = platform::OpenRegularFile(NativePath(path));
  if (fd < 0)
    return false;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    platform::CloseFile(fd);
    return false;
  }
  return true;
}

bool IsSameFile(const QString &a, const QString &b) {
  if (a.isEmpty() || b.isEmpty())
    return false;
  const std::optional<platform::TFileId> idA = platform::FileIdOf(NativePath(a));
  const std::optional<platform::TFileId> idB = platform::FileIdOf(NativePath(b));
  if (idA && idB)
    return *idA == *idB;
  if (idA || idB)
    return false; // one exists, the other does not
  return CanonicalName(a) == CanonicalName(b);
}

void RefuseInputAsOutput(const QString &output, const QString &input, TReadFile kind) {
  if (!IsSameFile(output, input))
    return;
  // Whole sentences, so that each language can word its own.
  QString sentence;
  switch (kind) {
  case TReadFile::SettingsFile:
    sentence = Translate(u"The output file %s is the settings file in use; nothing was written."_s);
    break;
  case TReadFile::BackgroundPicture:
    sentence = Translate(
        u"The output file %s is the background picture of the settings; nothing was written."_s);
    break;
  case TReadFile::ClassList:
    sentence = Translate(
        u"The output file %s is the class list the names are read from; nothing was written."_s);
    break;
  case TReadFile::Program:
    sentence = Translate(u"The output file %s is the program itself; nothing was written."_s);
    break;
  }
  throw TUserError(FormatText(sentence, {QDir::toNativeSeparators(output)}));
}

QString UnableToWriteText(const QString &path) {
  return FormatText(Translate(u"Unable to write to %s"_s),
                    {QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())});
}

namespace {

// The message for a write that failed: what was refused says why in one sentence; a failed
// write says "Unable to write to %s" and, on a line of its own, the reason in words.
QString WriteProblemText(const QString &path, platform::TWriteProblem problem) {
  using platform::TWriteProblem;
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const auto refusal = [&](const QString &text) { return FormatText(text, {shown}); };
  QString reason;
  switch (problem) {
  case TWriteProblem::NotRegular:
    return refusal(Translate(u"%s is not a regular file; nothing was written."_s));
  case TWriteProblem::ForeignLink:
    return refusal(
        Translate(u"%s is a link of another user in a shared folder; nothing was written."_s));
  case TWriteProblem::ForeignFile:
    return refusal(
        Translate(u"%s is a file of another user in a shared folder; nothing was written."_s));
  case TWriteProblem::DanglingLink:
    return refusal(
        Translate(u"%s is a link to a file that does not exist; nothing was written."_s));
  case TWriteProblem::NameTooLong:
    reason = Translate(u"The file name is too long."_s);
    break;
  case TWriteProblem::NoFolder:
    reason = Translate(u"The folder does not exist."_s);
    break;
  case TWriteProblem::NoPermission:
    reason = Translate(u"You have no permission to write there."_s);
    break;
  case TWriteProblem::ReadOnly:
    reason = Translate(u"The disk is read-only."_s);
    break;
  case TWriteProblem::DiskFull:
    reason = Translate(u"The disk is full."_s);
    break;
  case TWriteProblem::TooLarge:
    reason = Translate(u"The file is larger than this disk or this user may make."_s);
    break;
  case TWriteProblem::Busy:
    reason =
        Translate(u"Another program is using the file or its folder; try again in a moment."_s);
    break;
  case TWriteProblem::None:
  case TWriteProblem::Other:
    break;
  }
  const QString text = UnableToWriteText(path);
  return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void ThrowIfProblem(const QString &path, platform::TWriteProblem problem) {
  if (problem != platform::TWriteProblem::None)
    throw TUserError(WriteProblemText(path, problem));
}

} // namespace

// Qt's file writes report a write cut short by a full disk as a success of fewer bytes, and
// writers such as QPdfWriter do not look at the count. Every write through here either goes
// through whole or marks the file as failed, with the first reason.
class TFileReplacement::TCheckedWriter final : public QIODevice {
public:
  explicit TCheckedWriter(const QString &path)
      : Path(path) {
    ThrowIfProblem(path, File.Begin(NativePath(path)));
    open(QIODevice::WriteOnly);
  }
  QString Path;
  platform::TReplacement File;
  platform::TWriteProblem Problem = platform::TWriteProblem::None;
  bool Finished = false;

  void Finish() {
    if (Finished)
      return;
    ThrowIfProblem(Path, Problem);
    ThrowIfProblem(Path, File.Finish());
    Finished = true;
  }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 length) override {
    if (Problem == platform::TWriteProblem::None)
      Problem = File.Write(data, size_t(length));
    return Problem == platform::TWriteProblem::None ? length : -1;
  }
};

TFileReplacement::TFileReplacement(std::chrono::milliseconds turnWait)
    : TurnWait(turnWait) {}

TFileReplacement::~TFileReplacement() = default;

void TFileReplacement::Check(const QStringList &paths) const {
  // Begin refuses what may not be replaced before a byte is written; the unused
  // replacements leave nothing behind.
  for (const QString &path : paths)
    TCheckedWriter{path};
}

QIODevice &TFileReplacement::Add(const QString &path) {
  if (path.isEmpty() || path.contains(QChar(0)))
    throw TUserError(UnableToWriteText(path));
  Files.push_back(std::make_unique<TCheckedWriter>(path));
  return *Files.back();
}

void TFileReplacement::FinishLast() {
  if (!Files.empty())
    Files.back()->Finish();
}

void TFileReplacement::Commit() {
  // Every file is complete and on the disk before any takes its target's place, so that a
  // power cut leaves the old file or the new one.
  for (const auto &file : Files)
    file->Finish();
  // With several files, each target's old contents are kept aside until all are in place,
  // so that a rename that fails takes back the ones before it; and two sets of the same
  // files put in place at once would mix them, so a set waits for its folder's turn. One
  // file alone needs no turn: its rename is whole, and the last one wins.
  const bool set = Files.size() > 1;
  if (set)
    for (const auto &file : Files)
      ThrowIfProblem(file->Path, file->File.TakeTurn(TurnWait));
  for (size_t i = 0; i < Files.size(); ++i) {
    platform::TReplacement &file = Files[i]->File;
    if (set)
      file.KeepOld();
    const platform::TWriteProblem problem = file.PutInPlace();
    if (problem != platform::TWriteProblem::None) {
      for (size_t j = 0; j < i; ++j)
        Files[j]->File.Restore();
      ThrowIfProblem(Files[i]->Path, problem);
    }
  }
  for (const auto &file : Files)
    file->File.DropOld();
  // What an earlier run that was killed left in the folders written to goes now, once for
  // each folder: a set's files are usually all in one.
  QString swept;
  for (const auto &file : Files) {
    const QString folder = QFileInfo(file->Path).absolutePath();
    if (folder != swept)
      file->File.SweepLeftovers();
    swept = folder;
  }
  Files.clear();
}

void TFileReplacement::ThrowWriteFailure(const QString &path) const {
  for (const auto &file : Files)
    if (file->Path == path)
      ThrowIfProblem(path, file->Problem);
  throw TUserError(UnableToWriteText(path));
}

void ReplaceFile(const QString &path, const QByteArray &bytes) {
  TFileReplacement replacement;
  QIODevice &device = replacement.Add(path);
  device.write(bytes);
  replacement.Commit();
}
