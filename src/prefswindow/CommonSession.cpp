/*
 * Carries the common preferences from the settings to editable page values and back. The
 * constructor keeps the settings as read (mRead), derives the page texts and rows from them, and
 * keeps a second copy of those pages (mFilled); the edit methods then work on pages and leave the
 * settings alone. SetChangeCommon starts from mRead and compares pages with mFilled, so a value
 * whose shown form was clamped, rewritten or substituted is stored again as it was unless its page
 * value changed. A floor file is checked and copied to a temporary folder when chosen, and is
 * installed only when the changes are applied.
 */
#include "prefswindow/CommonSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "app/core/TextUtilModule.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/TextValue.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/NumberFormat.h"
#include "platform/SaveFile.h"
#include "platform/SpecialFolders.h"
#include "platform/UserFile.h"
#include "prefswindow/PrefsSession.h"
#include "scene/Shape3DMF.h"

namespace prefswindow {

// 99999999999 was stored as 2147483647 and then shown cut to "'483647".
int HelpTagDistance(int pixels) { return std::clamp(pixels, -kHelpTagDistanceMax, kHelpTagDistanceMax); }

namespace {

QString kSelectSyntaxColor() { return KV7_TEXT("PreferencesWindow.kSelectSyntaxColor", "Select Syntax Text Color..."); }
QString kSelectBracketColor() { return KV7_TEXT("PreferencesWindow.kSelectBracketColor", "Select Bracket Color"); }
QString kSaveFolderTitle() { return KV7_TEXT("PreferencesWindow.kSaveFolderTitle", "Save Folder"); }

// The settings fields of the colour rows, in row order.
using ColorField = dazaRorirUtil::Color dazaRorirUtil::PreferClass::*;
// The position in this array is the row index used by syntaxColor, so the order must match the
// captions of SyntaxColorRows. Moving an entry in one list alone would store a colour under
// another row's setting. An entry too few would still compile and leave a null member pointer for
// FromSettings to follow.
constexpr std::array<ColorField, kSyntaxColorCount> kColorFields{
    &dazaRorirUtil::PreferClass::mTextKeywords,    &dazaRorirUtil::PreferClass::mTextStrings,
    &dazaRorirUtil::PreferClass::mTextNumbers,     &dazaRorirUtil::PreferClass::mTextMarker,
    &dazaRorirUtil::PreferClass::mTextComments,    &dazaRorirUtil::PreferClass::mTextOperator,
    &dazaRorirUtil::PreferClass::mTextValiable,    &dazaRorirUtil::PreferClass::mTextConditional,
    &dazaRorirUtil::PreferClass::mTextNotice,
};

quint32 toRgb(const robo3D::Color& c) {
    return dazaRorirUtil::MakeColor(c.red, c.green, c.blue);
}
robo3D::Color fromRgb(quint32 rgb) {
    return {dazaRorirUtil::RedOf(rgb), dazaRorirUtil::GreenOf(rgb), dazaRorirUtil::BlueOf(rgb)};
}

// The rows of a font popup and the chosen one: the stored font's row; for a
// font the list lacks, the row of the face drawn instead, or else a row of
// its own after the list.
void fontRows(const QStringList& list, const QString& stored, const QString& missingFont, QStringList& rows,
              int& row) {
    rows = list;
    row = static_cast<int>(rows.indexOf(stored));
    // A stored "-" is not accepted as a match even when the list holds that text; it goes on to
    // the fallbacks below.
    if (row >= 0 && stored != QLatin1String("-")) return;
    // With the list A, B, a stored font C and missingFont B, the popup shows row 1 and C is not
    // added. With an empty missingFont the rows become A, B, C and row 2 is chosen. In both cases
    // the stored name survives as long as the row is not changed.
    row = missingFont.isEmpty() ? -1 : static_cast<int>(rows.indexOf(missingFont));
    if (row >= 0) return;
    rows << stored;
    row = static_cast<int>(rows.size()) - 1;
}

// The same for a size popup; a size of its own goes in its place by number.
void sizeRows(int stored, QList<int>& rows, int& row) {
    rows = SizeRows();
    row = static_cast<int>(rows.indexOf(stored));
    if (row >= 0) return;
    // The search needs rows in ascending order. A stored 17 finds 18 at index 8 and is inserted
    // there; a stored 30 finds the end and becomes row 12. The index is taken before the insert,
    // which would invalidate the iterator.
    const auto at = std::lower_bound(rows.begin(), rows.end(), stored);
    row = static_cast<int>(at - rows.begin());
    rows.insert(row, stored);
}

QString speedText(double value) { return platform::RealToText(value); }

QString& speedField(CommonPages& p, CommonSession::SpeedField f) {
    return f == CommonSession::AngleUnit ? p.angleUnit : p.highSpeed;
}

// A relative folder is resolved against the working directory of the process; an empty one stays
// empty, which SetChangeCommon takes as no folder given.
QString absolutePath(const QString& folder) {
    return folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

}  // namespace

// Keep the sizes ascending and without duplicates: sizeRows searches them by halves to place a
// size that is not listed.
const QList<int>& SizeRows() {
    static const QList<int> rows{9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24};
    return rows;
}

// The captions are looked up at the first call and kept for the rest of the program's run. Their
// order is that of kColorFields.
const QStringList& SyntaxColorRows() {
    // The sixth row's caption is spelled right; its setting key keeps the
    // old spelling (PreferClass).
    static const QStringList rows{
        KV7_TEXT("PreferencesWindow.kKeywords", "Keywords"), KV7_TEXT("PreferencesWindow.kStrings", "Strings"),
        KV7_TEXT("PreferencesWindow.kNumbers", "Numbers"),   KV7_TEXT("PreferencesWindow.kMarker", "Marker"),
        KV7_TEXT("PreferencesWindow.kComments", "Comments"), KV7_TEXT("PreferencesWindow.kOperator", "Operator"),
        KV7_TEXT("PreferencesWindow.kVariable", "Variable"), KV7_TEXT("PreferencesWindow.kConditional", "Conditional"),
        KV7_TEXT("PreferencesWindow.kNotice", "Notice")};
    return rows;
}

const QString& HexSample() {
    static const QString sample = QStringLiteral(
        "C5EF2BC6 B0000664 3A87A064 64B01206643A87A0 6464B006 06641E50 000000B00C06641E 50000000 E9D413E8 "
        "03E9C6B00006644C 915D6464 B0120664 4C915D6464B00606 641E5064 6464B00C 06641E50646464E9 C6DD1205 "
        "B0000664 4C915D6400B01206 644C915D 6400B006 0664A896000000B0 0C0664A8 96000000 E9C6DD12\n");
    return sample;
}

const QStringList& BuiltInFloorRows() {
    static const QStringList rows{robo3D::kDefaultFloorName, QStringLiteral("Green Rect 50x50x1"),
                                  QStringLiteral("Green Rect 100x100x1"), QStringLiteral("Green Rect 200x200x1")};
    return rows;
}

QString SelectFloorFileRow() { return KV7_TEXT("PreferencesWindow.kSelect3DMFFile", "Select 3DMF File..."); }

const std::array<quint32, 6>& BracketPresets() {
    static const std::array<quint32, 6> presets{0xBE1111, 0x17A813, 0x1E4BBE, 0xB4B4B4, 0x191A19, 0x76388F};
    return presets;
}

// Gathers values held in three places: the preferences object, the snapshot module and the globals
// of robo3D. It must cover the same fields as ToSettings, since a field written there but not read
// here would overwrite the setting with its initial value.
CommonValues CommonValues::FromSettings() {
    const auto& p = dazaRorirUtil::Pref();
    CommonValues v;
    v.srcFont = p.mSrcTextFont;
    v.srcSize = p.mSrcTextSize;
    v.hexFont = p.mHexTextFont;
    v.hexSize = p.mHexTextSize;
    for (int k = 0; k < kSyntaxColorCount; ++k) v.syntaxColor[k] = p.*kColorFields[k];
    v.helpTag = p.mMotorNumHelpTag;
    v.distanceX = p.mMotorNumDistanceX;
    v.distanceY = p.mMotorNumDistanceY;
    v.jointName = p.mMotorNumJointName;
    v.limitValue = p.mMotorNumLimitValue;
    v.otherSide = p.mMotorNumOtherSide;
    v.snapFolder = SnapPoseModule::gSnapPoseFolder;
    v.quality = SnapPoseModule::gSnapPoseQuality;
    v.angleUnit = robo3D::gAngleUnit;
    v.highSpeed = robo3D::gHighSpeed;
    v.hasBracket = robo3D::gHasBracketColor;
    v.bracketColor = robo3D::gBracketColor;
    v.floorName = robo3D::gFloorName;
    v.floorScale = robo3D::gFloorScale;
    return v;
}

// Overwrites every one of these settings, changed or not, so the object must be complete before
// the call. SetChangeCommon ensures that by starting from a copy of the values read.
void CommonValues::ToSettings() const {
    auto& p = dazaRorirUtil::Pref();
    p.mSrcTextFont = srcFont;
    p.mSrcTextSize = srcSize;
    p.mHexTextFont = hexFont;
    p.mHexTextSize = hexSize;
    for (int k = 0; k < kSyntaxColorCount; ++k) p.*kColorFields[k] = syntaxColor[k];
    p.mMotorNumHelpTag = helpTag;
    p.mMotorNumDistanceX = distanceX;
    p.mMotorNumDistanceY = distanceY;
    p.mMotorNumJointName = jointName;
    p.mMotorNumLimitValue = limitValue;
    p.mMotorNumOtherSide = otherSide;
    SnapPoseModule::gSnapPoseFolder = snapFolder;
    SnapPoseModule::gSnapPoseQuality = quality;
    robo3D::gAngleUnit = angleUnit;
    robo3D::gHighSpeed = highSpeed;
    robo3D::gHasBracketColor = hasBracket;
    robo3D::gBracketColor = bracketColor;
    robo3D::gFloorName = floorName;
    robo3D::gFloorScale = floorScale;
}

CommonSession::CommonSession(const QString& missingFont) : mRead(CommonValues::FromSettings()) {
    CommonPages& p = pages;
    fontRows(TextUtilModule::gFontList, mRead.srcFont, missingFont, p.fontRows, p.fontRow);
    sizeRows(mRead.srcSize, p.sizeRows, p.sizeRow);
    fontRows(TextUtilModule::gFontProp, mRead.hexFont, missingFont, p.hexFontRows, p.hexFontRow);
    sizeRows(mRead.hexSize, p.hexSizeRows, p.hexSizeRow);
    p.syntaxColor = mRead.syntaxColor;
    p.helpTag = mRead.helpTag;
    // Only the shown text is limited here; mRead keeps the stored distance, which is written back
    // if the text is left alone.
    p.distanceX = QString::number(HelpTagDistance(mRead.distanceX));
    p.distanceY = QString::number(HelpTagDistance(mRead.distanceY));
    p.jointName = mRead.jointName;
    p.limitValue = mRead.limitValue;
    p.otherSide = mRead.otherSide;
    p.snapFolder = absolutePath(mRead.snapFolder);
    p.quality = std::clamp(mRead.quality, kQualityMin, kQualityMax);
    p.angleUnit = speedText(mRead.angleUnit);
    p.highSpeed = speedText(mRead.highSpeed);
    p.hasBracket = mRead.hasBracket;
    p.bracketColor = toRgb(mRead.bracketColor);
    p.floorName = mRead.floorName;
    p.scale = {platform::RealToText(mRead.floorScale.x), platform::RealToText(mRead.floorScale.y),
               platform::RealToText(mRead.floorScale.z)};
    // This copy must come last. A page value set after it would look like a change by the user
    // when SetChangeCommon compares the two.
    mFilled = pages;
}

// Destroying mTempDir also removes the floor copy, as QTemporaryDir deletes its folder by default.
// A chosen floor file therefore has to be installed by SetChangeCommon while the session still
// exists.
CommonSession::~CommonSession() = default;

// Meant for the end of an edit, so that a half-typed number is not replaced. A text at or above
// the minimum stays exactly as typed; with a minimum of 1, 0.5 would become 1 and 2.5 would stay.
void CommonSession::FinishSpeedEdit(SpeedField field) {
    QString& text = speedField(pages, field);
    if (robo3D::LeadingNumber(text) < SpeedMinimum(field)) text = QString::number(SpeedMinimum(field));
}

// Steps have a lower bound only: a step down stops at the field's minimum, while a step up has no
// limit here.
void CommonSession::StepSpeed(SpeedField field, int delta) {
    QString& text = speedField(pages, field);
    text = QString::number(std::max(WholeNumber(text) + delta, SpeedMinimum(field)));
}

// True means that the row's colour really changed. A row out of range, a cancelled chooser and the
// same colour chosen again all give false.
bool CommonSession::ChooseSyntaxColor(int row, platform::Choosers& choosers) {
    if (row < 0 || row >= kSyntaxColorCount) return false;
    const auto chosen = choosers.color(kSelectSyntaxColor(), pages.syntaxColor[row]);
    if (!chosen || *chosen == pages.syntaxColor[row]) return false;
    pages.syntaxColor[row] = *chosen;
    return true;
}

void CommonSession::ChooseBracketPreset(int index) {
    if (index >= 0 && index < static_cast<int>(BracketPresets().size())) pages.bracketColor = BracketPresets()[index];
}

bool CommonSession::ChooseBracketColor(platform::Choosers& choosers) {
    const auto chosen = choosers.color(kSelectBracketColor(), pages.bracketColor);
    // Unlike ChooseSyntaxColor, this reports true even when the colour picked equals the present
    // one; only a cancelled chooser gives false.
    if (!chosen) return false;
    pages.bracketColor = *chosen;
    return true;
}

void CommonSession::StepQuality(int delta) {
    pages.quality = std::clamp(pages.quality + delta, kQualityMin, kQualityMax);
}

void CommonSession::InitializeSnapFolder() { pages.snapFolder = absolutePath(SnapPoseModule::DefaultSnapPoseFolder()); }

bool CommonSession::ReferSnapFolder(platform::Choosers& choosers) {
    const QString chosen = choosers.folder(kSaveFolderTitle(), pages.snapFolder);
    if (chosen.isEmpty()) return false;
    pages.snapFolder = absolutePath(chosen);
    return true;
}

// Taking a floor by name also drops a file chosen earlier: with use3DMF false, SetChangeCommon
// stores the name and installs nothing.
void CommonSession::ChooseFloorName(const QString& name) {
    pages.floorName = name;
    pages.use3DMF = false;
    pages.floorCopy.clear();
}

// The result is a message to show, empty both after success and after a cancelled chooser. The
// page fields are set only at the very end, so every earlier return leaves the previous floor
// choice in place.
QString CommonSession::SelectFloorFile(platform::Choosers& choosers) {
    const QString chosen = choosers.openFile(SelectFloorFileRow(), QString(),
                                             {platform::FileFilter{QStringLiteral("3DMF"), {QStringLiteral("*.3dmf")}}});
    if (chosen.isEmpty()) return {};
    const QString name = QFileInfo(chosen).fileName();
    auto refused = [&](const QString& why) {
        return KV7_TEXT("PreferencesWindow.kFloorRefused",
                        "\"%1\" cannot be used as the floor: %2. The floor stays as it was.")
            .arg(name, why);
    };
    const platform::UserFileRead read = platform::ReadUserFile(
        chosen, robo3D::kMaxCustomFloorBytes,
        KV7_TEXT("PreferencesWindow.kLargestFloor", "the largest floor model the program takes"));
    if (!read.ok()) return KV7_TEXT("PreferencesWindow.kFloorKept", "%1 The floor stays as it was.").arg(read.error);
    // The bytes that are parsed here are the same ones saved to the copy below, so a later change
    // to the user's file cannot alter what gets installed.
    const QByteArray& bytes = read.bytes;
    const scene::ParsedShape shape = scene::Parse3DMF(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!shape.error.isEmpty())
        return refused(KV7_TEXT("PreferencesWindow.kNot3DMF", "it is not a 3DMF model the program can read (%1)")
                           .arg(shape.error));
    if (shape.meshes.empty()) return refused(KV7_TEXT("PreferencesWindow.kNoShape", "it holds no shape"));

    // The folder is made for the first file that passes the checks and reused for later choices in
    // the same session.
    if (!mTempDir) {
        const QString base = platform::SpecialFolders::path(platform::SpecialFolders::Temporary);
        mTempDir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("KV7Prefs-XXXXXX")));
    }
    if (!mTempDir->isValid())
        return refused(KV7_TEXT("PreferencesWindow.kNoTemporaryFolder", "no temporary folder could be made"));
    // The copy has one fixed name, so a second choice replaces the first; the user's own file name
    // survives only in floorName.
    const QString copy = mTempDir->filePath(robo3D::kCustomFloorFileName);
    QString error;
    if (!platform::SaveFileAtomically(copy, bytes, &error)) return refused(error);
    pages.floorName = name;
    pages.use3DMF = true;
    pages.floorCopy = copy;
    return {};
}

// Whatever the chosen file was called, the installed floor has this one path, so installing
// another replaces it. An empty result means that there is no model folder.
QString CommonSession::InstalledFloorPath() {
    const QString folder = robo3D::Model3DFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(robo3D::kCustomFloorFileName);
}

// Bytes through a temporary file beside the target and a rename: the copy
// may sit on another file system, and a failure must leave the old floor.
QString CommonSession::installFloor() const {
    auto failed = [](const QString& why) {
        return KV7_TEXT("PreferencesWindow.kFloorNotInstalled",
                        "The floor file could not be installed: %1. The previous floor stays in use.")
            .arg(why);
    };
    const QString target = InstalledFloorPath();
    if (target.isEmpty())
        return failed(KV7_TEXT("PreferencesWindow.kNoSettingsFolder", "the settings folder is not available"));
    QFile copy(pages.floorCopy);
    if (!copy.open(QIODevice::ReadOnly)) return failed(copy.errorString());
    const QByteArray bytes = copy.readAll();
    // readAll has no failure result of its own; a read that broke off shows only as fewer bytes
    // than the file's size. Without this test a truncated model could replace the old floor.
    if (bytes.size() != copy.size()) return failed(copy.errorString());
    QString error;
    if (!platform::SaveFileAtomically(target, bytes, &error)) return failed(error);
    return {};
}

QString CommonSession::SetChangeCommon() {
    const CommonPages& p = pages;
    const CommonPages& f = mFilled;
    CommonValues v = mRead;
    // The row is compared rather than the font name, because the row may show a substitute. If
    // stored font C is shown as B, an untouched row keeps C, and only a move to another row stores
    // a listed name.
    if (p.fontRow != f.fontRow && p.fontRow >= 0 && p.fontRow < p.fontRows.size()) v.srcFont = p.fontRows.at(p.fontRow);
    if (p.sizeRow != f.sizeRow && p.sizeRow >= 0 && p.sizeRow < p.sizeRows.size()) v.srcSize = p.sizeRows.at(p.sizeRow);
    if (p.hexFontRow != f.hexFontRow && p.hexFontRow >= 0 && p.hexFontRow < p.hexFontRows.size())
        v.hexFont = p.hexFontRows.at(p.hexFontRow);
    if (p.hexSizeRow != f.hexSizeRow && p.hexSizeRow >= 0 && p.hexSizeRow < p.hexSizeRows.size())
        v.hexSize = p.hexSizeRows.at(p.hexSizeRow);
    v.syntaxColor = p.syntaxColor;

    v.helpTag = p.helpTag;
    if (p.distanceX != f.distanceX) v.distanceX = HelpTagDistance(WholeNumber(p.distanceX));
    if (p.distanceY != f.distanceY) v.distanceY = HelpTagDistance(WholeNumber(p.distanceY));
    v.jointName = p.jointName;
    v.limitValue = p.limitValue;
    v.otherSide = p.otherSide;

    // An emptied folder text keeps the stored folder. A new one is created at once, with any
    // missing parent folders.
    if (p.snapFolder != f.snapFolder && !p.snapFolder.isEmpty()) {
        v.snapFolder = absolutePath(p.snapFolder);
        QDir().mkpath(v.snapFolder);
    }
    if (p.quality != f.quality) v.quality = p.quality;

    // Comparing the texts instead of the numbers keeps the stored value exact when nothing was
    // edited, even if its text form has fewer digits or the value lies below the minimum. The
    // minimum applies to edited texts only.
    auto speed = [](const QString& shown, const QString& filled, double read, SpeedField field) {
        if (shown == filled) return read;
        return std::max(robo3D::LeadingNumber(shown), double(SpeedMinimum(field)));
    };
    v.angleUnit = speed(p.angleUnit, f.angleUnit, mRead.angleUnit, AngleUnit);
    v.highSpeed = speed(p.highSpeed, f.highSpeed, mRead.highSpeed, HighSpeed);
    v.hasBracket = p.hasBracket;
    // The page holds a packed colour; converting back only after a change leaves an untouched
    // stored colour as it was read.
    if (p.bracketColor != f.bracketColor) v.bracketColor = fromRgb(p.bracketColor);

    QString message;
    if (p.use3DMF) {
        message = installFloor();
        // The name follows the file: if the installation fails, v keeps the name read at the
        // start, which belongs to the floor still in use.
        if (message.isEmpty()) v.floorName = p.floorName;
    } else {
        v.floorName = p.floorName;
    }
    // The same rule as for the speeds, but without a minimum: an edited scale is stored as the
    // number its text gives.
    auto component = [](const QString& shown, const QString& filled, double read) {
        return shown == filled ? read : robo3D::LeadingNumber(shown);
    };
    v.floorScale = {component(p.scale[0], f.scale[0], mRead.floorScale.x),
                    component(p.scale[1], f.scale[1], mRead.floorScale.y),
                    component(p.scale[2], f.scale[2], mRead.floorScale.z)};
    // This runs even when the floor could not be installed, so the other changes are kept and the
    // returned message concerns the floor alone.
    v.ToSettings();
    return message;
}

}  // namespace prefswindow
