#pragma once
// The working copy behind the preferences window. The per-type pages hold
// their values here as plain data (texts, checks, chosen rows); the window
// only shows and edits them. The shared tables (robo3D, gPref, gZeroPref)
// change only when a type is applied: on leaving it and on OK.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "app/core/MotorNames.h"
#include "model3d/robo3D.h"

namespace prefswindow {

constexpr int kTypes = 4;
constexpr int kServos = 24;

// The rows of the head-motor popup and of the AD-port popups.
const QStringList& HeadMotorRows();   // "9", "10", "11", "15", "16", "17"
const QStringList& AdPortRows();      // "None", "0" .. "7"
// Row of a head channel / AD port, -1 when the popup has no such row.
int HeadRowOf(int channel);
int AdRowOf(int port);
// A stored channel or port without a row of its own gets one after the
// popup's rows, showing its number, so it is kept and can be chosen again.
inline int HeadExtraRow() { return static_cast<int>(HeadMotorRows().size()); }
inline int AdExtraRow() { return static_cast<int>(AdPortRows().size()); }

// What the individual pages show for the type on them.
struct IndividualPages {
    std::array<QString, kServos> name;      // sLb column 0
    std::array<QString, kServos> pose;      // sLb column 1
    std::array<bool, kServos> dir{};        // dLb column 0
    std::array<bool, kServos> reverse{};    // dLb column 1
    std::array<QString, kServos> limitMin;  // aLb column 0
    std::array<QString, kServos> limitMax;  // aLb column 1
    std::array<QString, kServos> zero;      // zLb column 0
    bool headUse = false;
    int headRow = -1;  // row of HeadMotorPM, -1 none
    std::optional<int> headExtra;  // the channel of the row after the six
    bool hipUse = false;
    std::array<int, 2> accPortRow{{-1, -1}};  // AccPM(0) pitch, AccPM(1) roll
    std::array<std::optional<int>, 2> accPortExtra;  // the port of the row after "7"
    std::array<QString, 3> accPitch;         // AccPitchEF: min, centre, max
    std::array<QString, 3> accRoll;
    bool speech = false;
    int touchRow = -1;
    std::optional<int> touchExtra;

    bool operator==(const IndividualPages&) const = default;
};

// Which page and cell a refused apply points at.
enum class IndividualPage { MotorInformation = 0, DefaultDirection = 1, LimitAngle = 2, ZeroPoint = 3, Simulation = 4 };
struct Refusal {
    IndividualPage page;
    int cell = -1;  // servo channel, or field index on the simulation page
    QString message;
    int row = 0;    // row of the servo list (MAX is 1), or 1 for the roll fields
};

// Every value a per-type table holds for one type, and the derived values;
// what the backup keeps and what a type applies into.
struct TypeValues {
    std::array<QString, kServos> name;
    std::array<int, kServos> pose{}, limitMin{}, limitMax{}, reverse{}, zero{};
    std::array<bool, kServos> dir{};
    std::array<int, robo3D::kAccEntryCount> accPitch{}, accRoll{};
    bool headUse = false, hipUse = false, headReverse = false;
    int headNum = 0, headAngle = 0;
    bool speech = false;
    int touch = -1;

    bool operator==(const TypeValues&) const = default;
    static TypeValues FromTables(int t);
    void ToTables(int t) const;
};

// The whole state the window may change, as a dump (for revert and checks).
struct IndividualState {
    std::array<TypeValues, kTypes> types;
    std::array<QString, kTypes> names;
    dazaRorirUtil::MotorNameTable motorNames;
    bool operator==(const IndividualState&) const = default;
    static IndividualState Capture();
    void Restore() const;
};

// Whole number of a cell text: leading number, a fraction cut off; 0 for none.
int WholeNumber(const QString& text);
// Whether the text begins with a number (after blanks and a sign).
bool HasNumber(const QString& text);

// The standard pose in the controller's internal EEPROM: one byte per
// channel, channel c at kStandardPoseAddress + c.
constexpr int kStandardPoseAddress = 0x0FC0;
constexpr int kPoseMin = 10;
constexpr int kPoseMax = 190;
// The 24 angle cells as the EEPROM image; the refusal names the first cell
// without a number or outside 10..190.
std::optional<Refusal> StandardPoseImage(const IndividualPages& pages, QByteArray* image);

class PrefsSession {
public:
    // Takes the backup of every type (the state at opening).
    PrefsSession();

    void BackupIndividual();
    // Every type's values, the four names, the motor-name lists and the head
    // rest angles and reversals back as at opening.
    void RevertIndividual();

    // The fills: the pages take type t's values from the shared tables.
    void SetName(int t);
    void SetPose(int t);
    void SetHead(int t);
    void SetHip(int t);
    void SetDir(int t);
    void SetLimit(int t);
    void SetZero(int t);
    void SetAcc(int t);
    void SetRecog(int t);
    void SetTouch(int t);
    void ChangeRobo();  // all ten for mRoboType

    // The page buttons. All but the last write the shown type's tables at
    // once (Cancel reverts them) and refill only their own cells.
    void InitNames();       // default names, motor names, name cells
    void InitAngles();      // default standard pose, angle cells
    void InitDirs();        // built-in DIR and Reverse
    void InitLimits();      // built-in limits of the type
    void SufficientLimits();
    void MaximumLimits();   // 10..190 for every servo
    void InitZeroPose();    // default zero-point pose
    void InitAccControls(); // the accelerometer controls only: ports 6 and 5, 48/64/78

    // Applies the pages to type n. A page value the user did not change is
    // stored back as it was read. Refused (nothing stored) when a changed
    // value is out of range; the refusal names the page and cell.
    std::optional<Refusal> SetChange(int n);

    // The robot-type popup: a choice before the set-up tick is ignored; a
    // switch applies the type left first. Returns the refusal when the type
    // left could not be applied (the type stays).
    std::optional<Refusal> ChooseRoboType(int row);
    void InitialTick();  // fills type 0 and arms the popup
    bool InitialSettingFinished() const { return mInitialSettingFinished; }
    int RoboType() const { return mRoboType; }

    // The robot-type names: false (nothing changed) when a name is empty
    // after trimming; otherwise stored as typed.
    static bool SetRoboNames(const std::array<QString, kTypes>& names);

    // OK up to the refresh: applies the type shown. The window then refreshes
    // the palette and the code windows and calls SaveAll.
    std::optional<Refusal> ApplyForOk();
    // Writes each settings file on its own; the names of the files not
    // written (empty: all saved).
    static QStringList SaveAll();
    // The message for files not saved.
    static QString NotSavedMessage(const QStringList& files);

    void Cancel() { RevertIndividual(); }

    IndividualPages pages;  // what the controls show and edit

private:
    IndividualState mBackup;
    IndividualPages mFilled;    // the pages as the fills left them
    TypeValues mRead;           // the table values they were filled from
    int mFilledType = -1;
    // A button rewrote the pose or the reversal the head values follow.
    bool mHeadSourceReset = false;
    int mRoboType = 0;
    bool mInitialSettingFinished = false;
};

}  // namespace prefswindow
