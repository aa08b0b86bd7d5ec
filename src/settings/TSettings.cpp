// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TSettings.h"

#include "classlist/UClassList.h"
#include "i18n/UInstallLayout.h"
#include "i18n/UTranslate.h"
#include "render/UPictureReader.h"
#include "render/UPictures.h"
#include "settings/UIniFile.h"
#include "util/UDriveInfo.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "util/UUtils.h"
#include "util/UUtilsStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TSettings> TheSettings;
TSettings::TEnvironment NextEnvironment;

const QString Section = u"Settings"_s;
const QString KeyHeaderFont = u"HeaderFont"_s;
const QString KeyNumberFont = u"NumberFont"_s;
const QString KeyHeaderText = u"HeaderText"_s;
const QString KeyClassList = u"ClassList"_s;
const QString KeyStackTurns = u"StackTurns"_s;
const QString KeyFrontMoveX = u"FrontMoveX"_s;
const QString KeyFrontMoveY = u"FrontMoveY"_s;
const QString KeyBackMoveX = u"BackMoveX"_s;
const QString KeyBackMoveY = u"BackMoveY"_s;
const QString KeyOpacity = u"Opacity"_s;
const QString KeyLayout = u"Layout"_s;

QString ImageKey(const QString &machineKey) {
  return u"ImageName_"_s + machineKey;
}

// Per computer and user, as the picture's name: screens differ from one computer to the next.
QString WindowKey(const QString &machineKey) {
  return u"Window_"_s + machineKey;
}

bool HasPortableSwitch(const QStringList &arguments) {
  return std::any_of(arguments.cbegin(), arguments.cend(), IsPortableSwitch);
}

// A file the user named is not silently replaced by the defaults.
void CheckNamedFile(const TIniFile &ini, const QString &path) {
  const QString shown = QDir::toNativeSeparators(path);
  switch (ini.ReadState()) {
  case TIniFile::TReadState::Read:
    return;
  case TIniFile::TReadState::Missing:
    throw TUserError(FormatText(Translate(u"The settings file %s does not exist."_s), {shown}));
  case TIniFile::TReadState::Unreadable:
    throw TUserError(
        FormatText(Translate(u"The settings file %s cannot be read: it is no regular file, or "
                             "reading it is not allowed."_s),
                   {shown}));
  case TIniFile::TReadState::TooLarge:
    throw TUserError(TIniFile::TooLargeText(shown));
  }
}

// A class list or a picture chosen by mistake is neither read as settings (every value would
// be a default) nor written into: saving would add a section to the user's file.
bool IsOtherFile(const TIniFile &ini) {
  return ini.ReadState() == TIniFile::TReadState::Read && !ini.IsSectionFile();
}

void RefuseOtherFileRead(const TIniFile &ini, const QString &path) {
  if (IsOtherFile(ini))
    throw TUserError(
        FormatText(Translate(u"The file %s is not a settings file: it has no [Settings] "
                             "section, and it is not empty."_s),
                   {QDir::toNativeSeparators(path)}));
}

void RefuseOtherFileWritten(const TIniFile &ini, const QString &path) {
  if (IsOtherFile(ini))
    throw TUserError(
        FormatText(Translate(u"The file %s is not a settings file: it has no [Settings] "
                             "section, and it is not empty; nothing was written."_s),
                   {QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())}));
}

// Makes the folder and those above it that are missing, each readable by its owner alone, as
// the XDG base directory rules ask of folders made for a user's files: the settings name the
// pictures and the computer. Folders that exist are left as they are.
void MakePrivateFolders(const QString &folder) {
  QStringList missing;
  for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at);) {
    missing.prepend(at);
    const QString parent = QFileInfo(at).path();
    if (parent == at)
      break;
    at = parent;
  }
  for (const QString &made : std::as_const(missing))
    if (!QDir().mkdir(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      return;
}

} // namespace

QString MachineKeyOf(const QString &computerName, const QString &userName) {
  // Counted in UTF-16 units, as keys written by the Windows build count them.
  constexpr qsizetype Length = 40;
  const QString key = computerName + u'/' + userName;
  if (key.size() <= Length)
    return key;
  qsizetype cut = Length;
  if (key[cut - 1].isHighSurrogate() && key[cut].isLowSurrogate())
    --cut;
  return key.left(cut);
}

TSettings::TSettings()
    : TSettings(TEnvironment{}) {}

TSettings::TSettings(const TEnvironment &environment)
    : Env(environment) {
  HeaderFont.Name = u"Verdana"_s;
  HeaderFont.Size = 12;
  NumberFont.Name = u"Verdana"_s;
  NumberFont.Size = 20;
  HeaderText = DefaultHeaderText();
  const QStringList arguments =
      Env.Arguments ? *Env.Arguments : QCoreApplication::arguments().mid(1);
  // The drive is asked only when the switch is absent.
  Portable = HasPortableSwitch(arguments) || DriveTypeOf(ProgramPath()) == TDriveType::Removable;
}

QStringList DefaultHeaderText() {
  return {Translate(u"Stempo Card"_s),
          Translate(u"Schoolname"_s),
          QString(),
          Translate(u"Name:"_s),
          QString(),
          u"____________"_s};
}

bool IsPortableSwitch(const QString &argument) {
  return argument.size() > 1 && (argument.front() == u'-' || argument.front() == u'/') &&
         QStringView(argument).sliced(1).compare(QLatin1String("portable"), Qt::CaseInsensitive) ==
             0;
}

void SetSettingsEnvironment(const TSettings::TEnvironment &environment) {
  NextEnvironment = environment;
}

TSettings &GetSettings() {
  if (!TheSettings) {
    // Published before Load, so that anything Load reaches through GetSettings
    // finds this object instead of making a second one.
    TheSettings = std::make_unique<TSettings>(NextEnvironment);
    TheSettings->Load();
  }
  return *TheSettings;
}

TSettings &OpenSettings(const QString &path) {
  TSettings::TEnvironment environment = TheSettings ? TheSettings->Environment() : NextEnvironment;
  environment.IniPath = path;
  environment.Strict = true;
  auto opened = std::make_unique<TSettings>(environment);
  opened->Load();
  TheSettings = std::move(opened);
  return *TheSettings;
}

void FreeSettings() {
  auto old = std::move(TheSettings);
  old.reset();
}

QString TSettings::ProgramPath() const {
  return Env.ProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : Env.ProgramPath;
}

QString TSettings::IniPath() const {
  if (!Env.IniPath.isEmpty())
    return Env.IniPath;
  // The program's own name with its extension, if it has one, replaced by ".ini".
  const QFileInfo program(ProgramPath());
  QString name = program.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0)
    name.truncate(dot);
  name += u".ini"_s;
  // An installed program's folder belongs to root (or to the installer) and is shared by
  // every user; each user keeps a file of their own instead. A portable copy stays with its
  // program.
  if (!Portable && KeepsSettingsPerUser(program.absolutePath())) {
    // Without a home folder the user has no place of their own: no file is read, and Save
    // says why it writes none.
    const std::optional<QString> folder = UserSettingsDirectory(HomeFolder());
    return folder ? *folder + u'/' + name : QString();
  }
  return program.dir().filePath(name);
}

QString TSettings::MachineKeyNow() const {
  if (!MachineKey.isEmpty())
    return MachineKey;
  if (Portable)
    return u"Portable"_s;
  return MachineKeyOf(ComputerName(), UserName());
}

QString TSettings::GetMachineKey() {
  if (MachineKey.isEmpty())
    MachineKey = MachineKeyNow();
  return MachineKey;
}

QStringList TSettings::FileKeys(const QString &machineKey) const {
  return {KeyHeaderFont,        KeyNumberFont, KeyHeaderText,        KeyFrontMoveX, KeyFrontMoveY,
          KeyBackMoveX,         KeyBackMoveY,  KeyOpacity,           KeyClassList,  KeyStackTurns,
          ImageKey(machineKey), KeyLayout,     WindowKey(machineKey)};
}

void TSettings::Load() {
  // A face that is not installed resolves the same way also without a settings file,
  // when the key is absent or its text too short to apply: otherwise the first run and
  // the run after the first save would draw the same settings with different faces.
  for (TFontValue *font : {&HeaderFont, &NumberFont})
    font->Name = ResolveFace(font->Name);
  const QString path = IniPath();
  if (!Env.Strict && !IsExistingFile(path))
    return;
  const QString machineKey = GetMachineKey();
  const TIniFile ini(path, Section, FileKeys(machineKey));
  if (Env.Strict) {
    CheckNamedFile(ini, path);
    RefuseOtherFileRead(ini, path);
  }
  for (auto [key, font] : {std::pair{&KeyHeaderFont, &HeaderFont}, {&KeyNumberFont, &NumberFont}})
    TextToFont(ini.ReadString(*key, FontToText(*font)), *font);
  if (const std::optional<QString> header = ini.Value(KeyHeaderText))
    HeaderText = DecodeHeaderText(*header);
  // Encoded as the header lines are, so that every name comes back as it was written, in
  // any script; a name that would not reach a page as written is cleaned as an import does,
  // and a list longer than an import may make is cut to the names an import keeps.
  if (const std::optional<QString> names = ini.Value(KeyClassList))
    ClassList = CleanNames(DecodeHeaderText(*names), MaxClassListNames);
  if (const std::optional<QString> turns = ini.Value(KeyStackTurns))
    StackTurns = DecodeStackTurns(*turns);
  FrontMoveX = ini.ReadInteger(KeyFrontMoveX, FrontMoveX);
  FrontMoveY = ini.ReadInteger(KeyFrontMoveY, FrontMoveY);
  BackMoveX = ini.ReadInteger(KeyBackMoveX, BackMoveX);
  BackMoveY = ini.ReadInteger(KeyBackMoveY, BackMoveY);
  Opacity = ini.ReadInteger(KeyOpacity, Opacity);
  ImageName = ini.ReadString(ImageKey(machineKey), ImageName);
  Layout = ini.ReadString(KeyLayout, Layout);
  WindowPlace = ini.ReadString(WindowKey(machineKey), WindowPlace);
  ReloadBackground();
}

void TSettings::Save() const {
  // The values stay in this object whatever the file's fate: the user is told that they
  // last only as long as the program runs.
  try {
    WriteFile();
  } catch (const TUserError &error) {
    throw TUserError(error.Message + QLatin1Char('\n') +
                     Translate(u"The changes are kept until the program closes."_s));
  }
}

void TSettings::WriteFile() const {
  const QString path = IniPath();
  if (path.isEmpty())
    throw TUserError(Translate(
        u"There is no home folder to keep the settings in; the settings were not saved."_s));
  const QString machineKey = MachineKeyNow();
  // Read again now, so that what others wrote since our Load is kept.
  TIniFile ini(path, Section, FileKeys(machineKey));
  if (Env.Strict)
    RefuseOtherFileWritten(ini, path);
  ini.WriteString(KeyHeaderFont, FontToText(HeaderFont));
  ini.WriteString(KeyNumberFont, FontToText(NumberFont));
  // Header lines that are the program's own in the language in use are no choice of the
  // user: the file keeps no key for them, so that the next start shows them in its own
  // language (a file without the key reads as the defaults, here and in older copies). Lines
  // the user wrote, none at all among them, are kept as written.
  if (HeaderText == DefaultHeaderText())
    ini.RemoveKey(KeyHeaderText);
  else
    ini.WriteString(KeyHeaderText, EncodeHeaderText(HeaderText));
  // A file that never had a class list gets no key for it, and reads as it did before.
  if (!ClassList.isEmpty() || ini.Value(KeyClassList))
    ini.WriteString(KeyClassList, ClassList.isEmpty() ? QString() : EncodeHeaderText(ClassList));
  if (!StackTurns.isEmpty() || ini.Value(KeyStackTurns))
    ini.WriteString(KeyStackTurns, EncodeStackTurns(StackTurns));
  ini.WriteInteger(KeyFrontMoveX, FrontMoveX);
  ini.WriteInteger(KeyFrontMoveY, FrontMoveY);
  ini.WriteInteger(KeyBackMoveX, BackMoveX);
  ini.WriteInteger(KeyBackMoveY, BackMoveY);
  ini.WriteInteger(KeyOpacity, Opacity);
  ini.WriteString(ImageKey(machineKey), ImageName);
  if (!Layout.isEmpty())
    ini.WriteString(KeyLayout, Layout);
  // The user's configuration folder may not exist yet; a failure here shows as the
  // write failure Save reports.
  MakePrivateFolders(QFileInfo(path).absolutePath());
  ini.Save();
}

void TSettings::SaveWindowState() const {
  const QString path = IniPath();
  if (path.isEmpty() || (Layout.isEmpty() && WindowPlace.isEmpty()))
    return;
  const QString machineKey = MachineKeyNow();
  TIniFile ini(path, Section, FileKeys(machineKey));
  if (Env.Strict)
    RefuseOtherFileWritten(ini, path);
  if (!Layout.isEmpty())
    ini.WriteString(KeyLayout, Layout);
  if (!WindowPlace.isEmpty())
    ini.WriteString(WindowKey(machineKey), WindowPlace);
  MakePrivateFolders(QFileInfo(path).absolutePath());
  ini.Save();
}

void TSettings::KeepLearnedTurn(const QString &printer, const TLearnedTurn &learned) {
  StackTurns.insert(printer, learned);
  try {
    const QString path = IniPath();
    if (path.isEmpty())
      throw TUserError(Translate(
          u"There is no home folder to keep the settings in; the settings were not saved."_s));
    TIniFile ini(path, Section, FileKeys(MachineKeyNow()));
    ini.WriteString(KeyStackTurns, EncodeStackTurns(StackTurns));
    MakePrivateFolders(QFileInfo(path).absolutePath());
    ini.Save();
  } catch (const TUserError &error) {
    throw TUserError(error.Message + QLatin1Char('\n') +
                     Translate(u"The changes are kept until the program closes."_s));
  }
}

void TSettings::SaveAs(const QString &path) {
  RefuseInputAsOutput(path, ImageName, TReadFile::BackgroundPicture);
  RefuseInputAsOutput(path, ProgramPath(), TReadFile::Program);
  // The user named the file: it is a settings file from now on, and only a settings file
  // (or a new or empty one) is saved into.
  TSettings saved = *this;
  saved.Env.IniPath = path;
  saved.Env.Strict = true;
  saved.Save();
  Env.IniPath = path;
  Env.Strict = true;
}

void TSettings::ReloadBackground() {
  BackgroundBitmap = QImage();
  if (!IsExistingFile(ImageName))
    return;
  std::optional<TBitmap32> picture;
  try {
    picture = LoadPictureAsBitmap(ImageName, false);
  } catch (const std::exception &) {
    // A picture that cannot be had is no picture; nothing is reported here.
    return;
  }
  if (!picture)
    return;
  ApplyOpacity(*picture, OpacityLevel(Opacity));
  BackgroundBitmap = std::move(*picture);
}
