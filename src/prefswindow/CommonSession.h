#pragma once
// The working copy of the preferences window's four common pages (editor
// text, help tag, pose snapshot, 3D model settings) as plain data. The
// settings themselves (gPref, robo3D, SnapPoseModule) change only in
// SetChangeCommon, on OK; Cancel drops the session and nothing else is needed.
// The page widgets in gui/ show `pages` and write the user's edits into it.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "model3d/robo3D.h"

class QTemporaryDir;

namespace platform {
class Choosers;
}

namespace prefswindow {

constexpr int kSyntaxColorCount = 9;
constexpr int kQualityMin = 25;
constexpr int kQualityMax = 100;
// The help tag's offset from the pointer, in pixels either way: as far as a
// screen reaches, and a number the page's field shows whole.
constexpr int kHelpTagDistanceMax = 9999;
int HelpTagDistance(int pixels);
constexpr int kAngleUnitMin = 4;
constexpr int kHighSpeedMin = 10;

// The size rows both size popups start from: 9 to 16, 18, 20, 22, 24.
const QList<int>& SizeRows();
// The colour rows, in the order of the nine syntax colour settings.
const QStringList& SyntaxColorRows();
// The object-code sample the hex preview shows (one line end included).
const QString& HexSample();
// The built-in floors of the floor menu, in menu order.
const QStringList& BuiltInFloorRows();
// The floor menu's last row, which asks for a 3DMF file.
QString SelectFloorFileRow();
// The six bracket colour presets, left to right, as 0xRRGGBB.
const std::array<quint32, 6>& BracketPresets();

// What the common pages show and edit.
struct CommonPages {
    // Editor Text: each popup's rows and its chosen row (-1: none).
    QStringList fontRows;
    int fontRow = -1;
    QList<int> sizeRows;
    int sizeRow = -1;
    QStringList hexFontRows;
    int hexFontRow = -1;
    QList<int> hexSizeRows;
    int hexSizeRow = -1;
    std::array<quint32, kSyntaxColorCount> syntaxColor{};  // mSyntaxColor
    // Help Tag
    bool helpTag = false;
    QString distanceX, distanceY;
    bool jointName = false, limitValue = false, otherSide = false;
    // Pose Snapshot
    QString snapFolder;  // PoseSaveFolderEF: an absolute path
    int quality = 75;
    // 3D Model Settings
    QString angleUnit, highSpeed;
    bool hasBracket = false;
    quint32 bracketColor = 0;
    QString floorName;  // FloorDataNameST
    std::array<QString, 3> scale;
    bool use3DMF = false;   // the floor shown is a file chosen in this opening
    QString floorCopy;      // m3DMFFile: the checked copy of that file, empty when none

    bool operator==(const CommonPages&) const = default;
};

// The common settings as the program holds them.
struct CommonValues {
    QString srcFont, hexFont;
    int srcSize = 0, hexSize = 0;
    std::array<quint32, kSyntaxColorCount> syntaxColor{};
    bool helpTag = false, jointName = false, limitValue = false, otherSide = false;
    int distanceX = 0, distanceY = 0;
    QString snapFolder;
    int quality = 75;
    double angleUnit = 20, highSpeed = 30;
    bool hasBracket = false;
    robo3D::Color bracketColor;
    QString floorName;
    robo3D::FloorScale floorScale;

    bool operator==(const CommonValues&) const = default;
    static CommonValues FromSettings();
    void ToSettings() const;
};

class CommonSession {
public:
    enum SpeedField { AngleUnit, HighSpeed };

    // Fills the pages from the settings. The font rows come from
    // TextUtilModule's lists; a stored size that is not among them gets a
    // row of its own. A stored font missing from a list is not installed:
    // its popup shows `missingFont`, the face it is drawn in instead, when
    // the list holds that one, and a row of its own otherwise. Either way
    // the stored value is kept unless the user picks another row.
    explicit CommonSession(const QString& missingFont = QString());
    ~CommonSession();
    CommonSession(const CommonSession&) = delete;
    CommonSession& operator=(const CommonSession&) = delete;

    // A speed field's minimum, when its editing has finished.
    void FinishSpeedEdit(SpeedField field);
    // A speed arrow: the whole part of the value one up or down, never below
    // the field's minimum.
    void StepSpeed(SpeedField field, int delta);
    static int SpeedMinimum(SpeedField field) { return field == AngleUnit ? kAngleUnitMin : kHighSpeedMin; }

    // The colour chooser on a syntax colour row; true when the row's colour
    // changed (not for the same colour, a cancelled chooser or no row).
    bool ChooseSyntaxColor(int row, platform::Choosers& choosers);
    // A preset oval; the check box stays as it is.
    void ChooseBracketPreset(int index);
    // The colour chooser on the bracket rectangle; true when the user chose.
    bool ChooseBracketColor(platform::Choosers& choosers);

    // The quality arrows, within 25..100.
    void StepQuality(int delta);
    // "Initialize": only the field shows the default folder; it becomes the
    // snapshot folder (and is made) on OK.
    void InitializeSnapFolder();
    // "Refer...": true when a folder was chosen.
    bool ReferSnapFolder(platform::Choosers& choosers);

    // A built-in floor row: no file will be installed.
    void ChooseFloorName(const QString& name);
    // "Select 3DMF File...": the chosen file is checked with the floor reader
    // and copied into the session's temporary folder. Empty when chosen or
    // cancelled; otherwise the message for the user, and nothing changed.
    QString SelectFloorFile(platform::Choosers& choosers);

    // OK: the pages into the settings. A control the user left as filled
    // stores the value as it was read. The chosen floor file is installed
    // through a temporary file in the 3D-model folder and a rename; when that
    // fails the old file and floor name stay and the message is returned
    // (empty: everything applied).
    QString SetChangeCommon();

    CommonPages pages;

    const CommonValues& read() const { return mRead; }
    // The floor file name the program installs.
    static QString InstalledFloorPath();

private:
    QString installFloor() const;

    CommonValues mRead;
    CommonPages mFilled;
    std::unique_ptr<QTemporaryDir> mTempDir;
};

}  // namespace prefswindow
