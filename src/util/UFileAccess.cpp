// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UFileAccess.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

std::string NativePath(const QString &path) {
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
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
  const std::optional<platform::FileId> idA = platform::FileIdOf(NativePath(a));
  const std::optional<platform::FileId> idB = platform::FileIdOf(NativePath(b));
  if (idA && idB)
    return *idA == *idB;
  if (idA || idB)
    return false; // one exists, the other does not
  return CanonicalName(a) == CanonicalName(b);
}

QString UnableToWriteText(const QString &path) {
  return FormatText(Translate(QStringLiteral("Unable to write to %s")),
                    {QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())});
}

// Qt's file writes report a write cut short by a full disk as a success of fewer bytes, and
// writers such as QPdfWriter do not look at the count. Every write through here either goes
// through whole or marks the file as failed.
class TFileReplacement::TCheckedWriter final : public QIODevice {
public:
  explicit TCheckedWriter(QSaveFile &file)
      : File(file) {
    open(QIODevice::WriteOnly);
  }
  bool Failed = false;

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 length) override {
    if (!Failed && File.write(data, length) == length)
      return length;
    Failed = true;
    return -1;
  }

private:
  QSaveFile &File;
};

TFileReplacement::TFileReplacement() = default;

// QSaveFile removes its temporary file when it is destroyed uncommitted.
TFileReplacement::~TFileReplacement() {
  // Each writer goes before the file it writes to.
  for (TFile &entry : Files)
    entry.Writer.reset();
}

QIODevice &TFileReplacement::Add(const QString &path) {
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly))
    throw TUserError(UnableToWriteText(path));
  auto writer = std::make_unique<TCheckedWriter>(*file);
  Files.push_back(TFile{std::move(file), std::move(writer)});
  return *Files.back().Writer;
}

void TFileReplacement::Commit() {
  // QSaveFile::commit() does not report a failed final flush (a full disk then gives an empty
  // file and success), so the flush is made and checked here; the data reaches the disk
  // before any rename, so that a power cut leaves the old file or the new one.
  for (const TFile &entry : Files) {
    QSaveFile &file = *entry.File;
    if (entry.Writer->Failed || file.error() != QFileDevice::NoError || !file.flush() ||
        file.error() != QFileDevice::NoError || !platform::SyncFile(file.handle()))
      throw TUserError(UnableToWriteText(file.fileName()));
  }
  // The renames come last and together. Should one of them still fail, the targets renamed
  // before it hold their complete new contents.
  for (const TFile &entry : Files) {
    if (!entry.File->commit())
      throw TUserError(UnableToWriteText(entry.File->fileName()));
    platform::SyncFolder(NativePath(QFileInfo(entry.File->fileName()).absolutePath()));
  }
  Files.clear();
}

void ReplaceFile(const QString &path, const QByteArray &bytes) {
  TFileReplacement replacement;
  QIODevice &device = replacement.Add(path);
  if (device.write(bytes) != bytes.size())
    throw TUserError(UnableToWriteText(path));
  replacement.Commit();
}
