/*
 * Carries the per-type robot settings between the global tables and `pages`, the controls' working
 * values, and checks edits on the way back. ChangeRobo fills the pages for one type and keeps two
 * records: mRead with the values as read, and mFilled with what the controls showed. SetChange
 * compares the pages with mFilled, so an untouched number keeps its stored value, and it writes
 * the tables only when nothing was refused. Resets such as InitAngles and a change of type write
 * the tables at once, so undoing them depends on the backup the constructor takes. InitialTick has
 * to run before ChooseRoboType does anything; SaveAll alone writes files.
 */
#include "prefswindow/PrefsSession.h"
#include "platform/Localization.h"

#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "model3d/Robo3DPrefer.h"
#include "servosetup/KV7ZeroPreferClass.h"

namespace prefswindow {

namespace {

QStringList servoNames(int t) {
    QStringList names;
    for (int ch = 0; ch < kServos; ++ch) names << robo3D::gDefaultName[t][ch];
    return names;
}

// Rebuilds the lists of all types, since they are stored apart from gDefaultName and do not follow
// a change in it.
void rebuildMotorNames() {
    for (int t = 0; t < kTypes; ++t) dazaRorirUtil::SetMotorName(t, servoNames(t));
}

// Without a zero-point object each servo reads as 0. That is below the 10 an edited cell needs,
// yet SetChange accepts it as long as the filled cell is left alone.
int zeroPose(int t, int ch) {
    return dazaRorirUtil::gZeroPref ? dazaRorirUtil::gZeroPref->mZeroPose[t][ch] : 0;
}

}  // namespace

// The rows are channel numbers as text, so a row index is not a channel: row 3 is channel 15.
// HeadRowOf searches this text and SetChange turns it back into a number, so both follow a change
// made here.
const QStringList& HeadMotorRows() {
    static const QStringList rows{QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                                  QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17")};
    return rows;
}

// Row 0 stands for no port, stored as -1, and port n sits on row n + 1. The list is built on the
// first call, so the text for "None" stays as it was then.
const QStringList& AdPortRows() {
    static const QStringList rows = [] {
        QStringList r{KV7_TEXT("PreferencesWindow.kNoPort", "None")};
        for (int i = 0; i <= 7; ++i) r << QString::number(i);
        return r;
    }();
    return rows;
}

// Gives -1 for a channel without a row, such as 12; SetHead then selects the extra row.
int HeadRowOf(int channel) { return static_cast<int>(HeadMotorRows().indexOf(QString::number(channel))); }
// Port -1 gives row 0 and port 7 gives row 8. A port outside -1..7 gives -1, which makes the
// callers show it in the extra row.
int AdRowOf(int port) { return port >= -1 && port <= 7 ? port + 1 : -1; }

int WholeNumber(const QString& text) { return dazaRorirUtil::ReadInteger(text); }

// Skips blanks, allows one sign and then wants a digit; what follows that digit is not looked at.
// " -12x" passes, while "-" and "+-5" do not. It is asked beside WholeNumber because a plain int
// cannot tell that the text held no number.
bool HasNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) ++i;
    return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
}

namespace {

QString kNoNumber() { return KV7_TEXT("PreferencesWindow.kServoNoNumber", "Servo %1: \"%2\" is not a number."); }
QString kPoseRange() {
    return KV7_TEXT("PreferencesWindow.kServoPoseRange", "Servo %1: the angle must lie within %2 to %3.");
}

// A pose cell (standard or zero point) that must hold 10..190.
std::optional<QString> poseProblem(int ch, const QString& text) {
    // Tested before the range so that text without a number gets its own message. The typed text
    // is put in last, so a percent mark in it is not taken for a place marker.
    if (!HasNumber(text)) return kNoNumber().arg(ch).arg(text);
    const int v = WholeNumber(text);
    if (v < kPoseMin || v > kPoseMax) return kPoseRange().arg(ch).arg(kPoseMin).arg(kPoseMax);
    return std::nullopt;
}

}  // namespace

// Every cell is checked here, edited or not, unlike in SetChange. The bytes gather in a local
// array, so `image` is untouched when a cell is refused. The tables are neither read nor changed.
std::optional<Refusal> StandardPoseImage(const IndividualPages& pages, QByteArray* image) {
    QByteArray bytes;
    for (int ch = 0; ch < kServos; ++ch) {
        if (const auto problem = poseProblem(ch, pages.pose[ch]))
            return Refusal{IndividualPage::MotorInformation, ch, *problem, 1};
        // The check above limits the value to 10..190, so it fits one unsigned byte: 190 becomes
        // 0xBE.
        bytes.append(char(quint8(WholeNumber(pages.pose[ch]))));
    }
    *image = bytes;
    return std::nullopt;
}

// `t` indexes the tables unchecked, so callers pass a valid type; SetChange tests it first. The
// result serves both as the backup of a type and as the starting point of an apply.
TypeValues TypeValues::FromTables(int t) {
    using namespace robo3D;
    TypeValues v;
    for (int ch = 0; ch < kServos; ++ch) {
        v.name[ch] = gDefaultName[t][ch];
        v.pose[ch] = gDefaultPose[t][ch];
        v.limitMin[ch] = gDefaultLimitMin[t][ch];
        v.limitMax[ch] = gDefaultLimitMax[t][ch];
        v.reverse[ch] = gDefaultReverse[t][ch];
        v.dir[ch] = gDefaultDir[t][ch];
        v.zero[ch] = zeroPose(t, ch);
    }
    v.accPitch = gAccPitch[t];
    v.accRoll = gAccRoll[t];
    v.headUse = gHeadMotorUse[t];
    v.headNum = gHeadMotorNum[t];
    v.headAngle = gHeadMotorAngle[t];
    v.headReverse = gHeadMotorReverse[t];
    v.hipUse = gHipYawUse[t];
    v.speech = dazaRorirUtil::Pref().mKVSpeechRecognition[t];
    v.touch = dazaRorirUtil::Pref().mTouchSensorPort[t];
    return v;
}

// Changes the tables in memory only. The motor-name lists are not rebuilt here, so SetChange
// rebuilds them and Restore puts back its own copy.
void TypeValues::ToTables(int t) const {
    using namespace robo3D;
    for (int ch = 0; ch < kServos; ++ch) {
        gDefaultName[t][ch] = name[ch];
        gDefaultPose[t][ch] = pose[ch];
        gDefaultLimitMin[t][ch] = limitMin[ch];
        gDefaultLimitMax[t][ch] = limitMax[ch];
        gDefaultReverse[t][ch] = reverse[ch];
        gDefaultDir[t][ch] = dir[ch];
        // With no zero-point object the zero values are dropped.
        if (dazaRorirUtil::gZeroPref) dazaRorirUtil::gZeroPref->mZeroPose[t][ch] = zero[ch];
    }
    gAccPitch[t] = accPitch;
    gAccRoll[t] = accRoll;
    gHeadMotorUse[t] = headUse;
    gHeadMotorNum[t] = headNum;
    gHeadMotorAngle[t] = headAngle;
    gHeadMotorReverse[t] = headReverse;
    gHipYawUse[t] = hipUse;
    dazaRorirUtil::Pref().mKVSpeechRecognition[t] = speech;
    dazaRorirUtil::Pref().mTouchSensorPort[t] = touch;
}

IndividualState IndividualState::Capture() {
    IndividualState s;
    for (int t = 0; t < kTypes; ++t) {
        s.types[t] = TypeValues::FromTables(t);
        s.names[t] = robo3D::gRoboName[t];
    }
    s.motorNames = dazaRorirUtil::gMotorName;
    return s;
}

void IndividualState::Restore() const {
    for (int t = 0; t < kTypes; ++t) {
        types[t].ToTables(t);
        robo3D::gRoboName[t] = names[t];
    }
    dazaRorirUtil::gMotorName = motorNames;
}

// The backup must be taken before a reset or a type change can write to the tables. The pages stay
// unfilled until InitialTick.
PrefsSession::PrefsSession() { BackupIndividual(); }

// Taking the backup again moves the state that RevertIndividual returns to.
void PrefsSession::BackupIndividual() { mBackup = IndividualState::Capture(); }

// Also the derived values (motor-name lists, head rest angle and reversal):
// applying a type on leaving it rebuilt them, and Cancel must not keep that.
void PrefsSession::RevertIndividual() { mBackup.Restore(); }

// Each fill remembers what it read, so an apply can tell an edited control
// from one that still shows the stored value.
void PrefsSession::SetName(int t) {
    for (int ch = 0; ch < kServos; ++ch) pages.name[ch] = robo3D::gDefaultName[t][ch];
    mFilled.name = pages.name;
    mRead.name = pages.name;
}

void PrefsSession::SetPose(int t) {
    for (int ch = 0; ch < kServos; ++ch) {
        mRead.pose[ch] = robo3D::gDefaultPose[t][ch];
        pages.pose[ch] = QString::number(mRead.pose[ch]);
    }
    mFilled.pose = pages.pose;
}

// A stored channel that has no row is kept in headExtra and shown by the extra row. For channel
// 12, HeadRowOf gives -1, the extra row is selected and headExtra holds 12; for channel 16 the row
// is 4 and headExtra is empty.
void PrefsSession::SetHead(int t) {
    pages.headUse = robo3D::gHeadMotorUse[t];
    mRead.headUse = pages.headUse;
    mRead.headNum = robo3D::gHeadMotorNum[t];
    const int row = HeadRowOf(mRead.headNum);
    pages.headRow = row >= 0 ? row : HeadExtraRow();
    pages.headExtra = row >= 0 ? std::nullopt : std::optional<int>(mRead.headNum);
    mFilled.headUse = pages.headUse;
    mFilled.headRow = pages.headRow;
    mFilled.headExtra = pages.headExtra;
}

void PrefsSession::SetHip(int t) {
    pages.hipUse = robo3D::gHipYawUse[t];
    mRead.hipUse = pages.hipUse;
    mFilled.hipUse = pages.hipUse;
}

void PrefsSession::SetDir(int t) {
    for (int ch = 0; ch < kServos; ++ch) {
        pages.dir[ch] = robo3D::gDefaultDir[t][ch];
        // The table holds a factor and the page a check box. A factor other than -1 shows as
        // unchecked, and mRead keeps the exact number so that an untouched box does not turn it
        // into 1.
        pages.reverse[ch] = robo3D::gDefaultReverse[t][ch] == -1;
        mRead.dir[ch] = robo3D::gDefaultDir[t][ch];
        mRead.reverse[ch] = robo3D::gDefaultReverse[t][ch];
    }
    mFilled.dir = pages.dir;
    mFilled.reverse = pages.reverse;
}

void PrefsSession::SetLimit(int t) {
    for (int ch = 0; ch < kServos; ++ch) {
        mRead.limitMin[ch] = robo3D::gDefaultLimitMin[t][ch];
        mRead.limitMax[ch] = robo3D::gDefaultLimitMax[t][ch];
        pages.limitMin[ch] = QString::number(mRead.limitMin[ch]);
        pages.limitMax[ch] = QString::number(mRead.limitMax[ch]);
    }
    mFilled.limitMin = pages.limitMin;
    mFilled.limitMax = pages.limitMax;
}

void PrefsSession::SetZero(int t) {
    for (int ch = 0; ch < kServos; ++ch) {
        mRead.zero[ch] = zeroPose(t, ch);
        pages.zero[ch] = QString::number(mRead.zero[ch]);
    }
    mFilled.zero = pages.zero;
}

// Element 0 of each table entry is the port and elements 1 to 3 are the AD values, hence the i + 1
// below. In the port arrays index 0 is pitch and index 1 is roll.
void PrefsSession::SetAcc(int t) {
    mRead.accPitch = robo3D::gAccPitch[t];
    mRead.accRoll = robo3D::gAccRoll[t];
    const std::array<int, 2> ports{{mRead.accPitch[0], mRead.accRoll[0]}};
    for (int i = 0; i < 2; ++i) {
        const int row = AdRowOf(ports[i]);
        pages.accPortRow[i] = row >= 0 ? row : AdExtraRow();
        pages.accPortExtra[i] = row >= 0 ? std::nullopt : std::optional<int>(ports[i]);
    }
    mFilled.accPortExtra = pages.accPortExtra;
    for (int i = 0; i < 3; ++i) {
        pages.accPitch[i] = QString::number(mRead.accPitch[i + 1]);
        pages.accRoll[i] = QString::number(mRead.accRoll[i + 1]);
    }
    mFilled.accPortRow = pages.accPortRow;
    mFilled.accPitch = pages.accPitch;
    mFilled.accRoll = pages.accRoll;
}

void PrefsSession::SetRecog(int t) {
    pages.speech = dazaRorirUtil::Pref().mKVSpeechRecognition[t];
    mRead.speech = pages.speech;
    mFilled.speech = pages.speech;
}

void PrefsSession::SetTouch(int t) {
    mRead.touch = dazaRorirUtil::Pref().mTouchSensorPort[t];
    const int row = AdRowOf(mRead.touch);
    pages.touchRow = row >= 0 ? row : AdExtraRow();
    pages.touchExtra = row >= 0 ? std::nullopt : std::optional<int>(mRead.touch);
    mFilled.touchRow = pages.touchRow;
    mFilled.touchExtra = pages.touchExtra;
}

// Overwrites all page edits, so a type must be applied before this runs for another one.
// mFilledType is set after the fills because SetChange relies on mRead and mFilled only when it
// matches the type being applied.
void PrefsSession::ChangeRobo() {
    const int t = mRoboType;
    SetAcc(t);
    SetDir(t);
    SetHead(t);
    SetHip(t);
    SetLimit(t);
    SetName(t);
    SetPose(t);
    SetRecog(t);
    SetZero(t);
    SetTouch(t);
    mFilledType = t;
    // The stored head angle and reversal stand again until something they come from changes.
    mHeadSourceReset = false;
}

// Writes the name table and the motor-name list of the current type at once. SetName then renews
// mFilled as well, so the reset names do not count as edits.
void PrefsSession::InitNames() {
    robo3D::InitName(mRoboType);
    dazaRorirUtil::InitMotorName(mRoboType);
    SetName(mRoboType);
}

void PrefsSession::InitAngles() {
    robo3D::InitAngle(mRoboType);
    SetPose(mRoboType);
    // SetPose has just put the reset angles into mRead too, so comparing with mRead would show no
    // change. This flag tells SetChange to derive the head's rest angle anew all the same.
    mHeadSourceReset = true;
}

void PrefsSession::InitDirs() {
    robo3D::InitDir(mRoboType);
    SetDir(mRoboType);
    // As in InitAngles, the refill hides the change from the comparison, and the head reversal has
    // to be derived again.
    mHeadSourceReset = true;
}

void PrefsSession::InitLimits() {
    robo3D::InitLimit(mRoboType);
    SetLimit(mRoboType);
}

// Starts with 10..190 for all servos and then narrows six pairs. Servos 0 and 18 end with 52..117,
// while servo 5, which is in no pair, keeps 10..190. `lo` and `hi` are references, so the tables
// change immediately.
void PrefsSession::SufficientLimits() {
    auto& lo = robo3D::gDefaultLimitMin[mRoboType];
    auto& hi = robo3D::gDefaultLimitMax[mRoboType];
    lo.fill(10);
    hi.fill(190);
    // Servo pairs (right and left side) and their MIN / MAX.
    const struct {
        int a, b, min, max;
    } ranges[] = {{0, 18, 52, 117}, {1, 19, 10, 165}, {2, 20, 23, 190},
                  {3, 21, 10, 154}, {4, 22, 76, 190}, {9, 15, 10, 135}};
    for (const auto& r : ranges) {
        lo[r.a] = lo[r.b] = r.min;
        hi[r.a] = hi[r.b] = r.max;
    }
    SetLimit(mRoboType);
}

void PrefsSession::MaximumLimits() {
    robo3D::gDefaultLimitMin[mRoboType].fill(10);
    robo3D::gDefaultLimitMax[mRoboType].fill(190);
    SetLimit(mRoboType);
}

// Without a zero-point object nothing is reset and the page shows zeros.
void PrefsSession::InitZeroPose() {
    if (dazaRorirUtil::gZeroPref) dazaRorirUtil::gZeroPref->SetDefaultZeroPose(mRoboType);
    SetZero(mRoboType);
}

// Unlike the other resets this one changes only the controls. mFilled stays as it was, so values
// that differ from it count as edits and reach the tables through SetChange. Ports 6 and 5 become
// rows 7 and 6.
void PrefsSession::InitAccControls() {
    pages.accPortRow = {AdRowOf(6), AdRowOf(5)};
    pages.accPitch = {QStringLiteral("48"), QStringLiteral("64"), QStringLiteral("78")};
    pages.accRoll = pages.accPitch;
}

namespace {

// The stored value when the control still shows what was filled, the
// control's number otherwise.
int keptOr(const QString& shown, const QString& filled, int read) {
    // The texts are compared, not the numbers: with "90" filled, "90" returns the value as read
    // and "95" returns 95.
    return shown == filled ? read : WholeNumber(shown);
}

bool inByte(int v) { return v >= 0 && v <= 255; }

}  // namespace

// Works in two steps: the new values gather in `v` and are checked, and the tables are written at
// the end. A refusal therefore leaves the tables as they were and names the page and cell to
// correct. An empty result means applied, or an invalid type that was ignored.
std::optional<Refusal> PrefsSession::SetChange(int n) {
    if (!robo3D::ValidRoboType(n)) return std::nullopt;
    // Values as read stand for controls the user did not touch; only a
    // page filled for this type can be told apart that way.
    const bool filledForN = mFilledType == n;
    const TypeValues read = filledForN ? mRead : TypeValues::FromTables(n);
    const IndividualPages filled = filledForN ? mFilled : IndividualPages{};
    // Starting from the tables keeps the head angle and reversal, which no control shows, when
    // they are not derived again below.
    TypeValues v = TypeValues::FromTables(n);

    for (int ch = 0; ch < kServos; ++ch) {
        v.dir[ch] = pages.dir[ch] == filled.dir[ch] && filledForN ? read.dir[ch] : pages.dir[ch];
        v.reverse[ch] = pages.reverse[ch] == filled.reverse[ch] && filledForN ? read.reverse[ch]
                                                                               : (pages.reverse[ch] ? -1 : 1);
        v.limitMin[ch] = keptOr(pages.limitMin[ch], filled.limitMin[ch], read.limitMin[ch]);
        v.limitMax[ch] = keptOr(pages.limitMax[ch], filled.limitMax[ch], read.limitMax[ch]);
        v.name[ch] = pages.name[ch];
        v.pose[ch] = keptOr(pages.pose[ch], filled.pose[ch], read.pose[ch]);
        v.zero[ch] = keptOr(pages.zero[ch], filled.zero[ch], read.zero[ch]);
    }
    // Only edited cells are checked: a stored value stays as it was read.
    for (int ch = 0; ch < kServos; ++ch) {
        // Row 0 is MIN and row 1 is MAX, and the refusal passes the same number on.
        const std::array<const QString*, 2> limit{{&pages.limitMin[ch], &pages.limitMax[ch]}};
        const std::array<const QString*, 2> limitFilled{{&filled.limitMin[ch], &filled.limitMax[ch]}};
        bool limitEdited = false;
        for (int row = 0; row < 2; ++row) {
            if (*limit[row] == *limitFilled[row] && filledForN) continue;
            limitEdited = true;
            const int value = row == 0 ? v.limitMin[ch] : v.limitMax[ch];
            if (!HasNumber(*limit[row]))
                return Refusal{IndividualPage::LimitAngle, ch, kNoNumber().arg(ch).arg(*limit[row]), row};
            if (!inByte(value))
                return Refusal{
                    IndividualPage::LimitAngle, ch,
                    KV7_TEXT("PreferencesWindow.kServoLimitRange", "Servo %1: a limit must lie within 0 to 255.")
                        .arg(ch),
                    row};
        }
        // The order is checked only when one of the two was edited, so a stored pair that is
        // already crossed does not block an apply. With 100 and 80 stored, changing MAX to 90 is
        // refused because 100 > 90, and the refusal points at MAX since MIN still shows its filled
        // text. Equal limits are accepted.
        if (limitEdited && v.limitMin[ch] > v.limitMax[ch])
            return Refusal{IndividualPage::LimitAngle, ch,
                           KV7_TEXT("PreferencesWindow.kServoMinAboveMax", "Servo %1: MIN %2 lies above MAX %3.")
                               .arg(ch)
                               .arg(v.limitMin[ch])
                               .arg(v.limitMax[ch]),
                           pages.limitMin[ch] != filled.limitMin[ch] ? 0 : 1};
        if (pages.pose[ch] != filled.pose[ch] || !filledForN)
            if (const auto problem = poseProblem(ch, pages.pose[ch]))
                return Refusal{IndividualPage::MotorInformation, ch, *problem, 1};
        if (pages.zero[ch] != filled.zero[ch] || !filledForN)
            if (const auto problem = poseProblem(ch, pages.zero[ch]))
                return Refusal{IndividualPage::ZeroPoint, ch, *problem, 0};
    }

    v.headUse = pages.headUse;
    v.hipUse = pages.hipUse;
    // A newly picked row gives its listed channel, or the extra channel on the extra row. An
    // unchanged row, or one that matches neither case, keeps the channel as read.
    const bool headPicked = !filledForN || pages.headRow != filled.headRow;
    if (headPicked && pages.headRow >= 0 && pages.headRow < HeadMotorRows().size())
        v.headNum = HeadMotorRows().at(pages.headRow).toInt();
    else if (headPicked && pages.headRow == HeadExtraRow() && pages.headExtra)
        v.headNum = *pages.headExtra;
    else
        v.headNum = read.headNum;
    // The rest angle and reversal follow the head channel's values, but only
    // once something they come from changed: a stored pair stays as read.
    const int h = v.headNum;
    // With head channel 15, editing the angle of servo 15 from 90 to 100 makes the rest angle 100,
    // while an edit to servo 3 leaves the stored pair alone. Picking channel 16 takes both values
    // from servo 16.
    const bool headSourceChanged = !filledForN || mHeadSourceReset || h != read.headNum ||
                                   (h >= 0 && h < kServos && (v.pose[h] != read.pose[h] || v.reverse[h] != read.reverse[h]));
    // The range test guards the array access: a stored channel outside the servos keeps its stored
    // angle and reversal.
    if (headSourceChanged && h >= 0 && h < kServos) {
        v.headAngle = v.pose[v.headNum];
        v.headReverse = v.reverse[v.headNum] == -1;
    }

    // Turns a port row back into a port, the reverse of AdRowOf: row 0 gives -1 and row 3 gives
    // port 2. The extra row gives the off-list port kept at the fill, and a row that fits nothing
    // leaves the port as read.
    auto port = [&](int shownRow, int filledRow, const std::optional<int>& extra, int readPort) {
        if (shownRow == filledRow && filledForN) return readPort;
        if (shownRow >= 0 && shownRow < AdExtraRow()) return shownRow - 1;
        return shownRow == AdExtraRow() && extra ? *extra : readPort;
    };
    v.accPitch[0] = port(pages.accPortRow[0], filled.accPortRow[0], pages.accPortExtra[0], read.accPitch[0]);
    v.accRoll[0] = port(pages.accPortRow[1], filled.accPortRow[1], pages.accPortExtra[1], read.accRoll[0]);
    for (int i = 0; i < 3; ++i) {
        v.accPitch[i + 1] = keptOr(pages.accPitch[i], filled.accPitch[i], read.accPitch[i + 1]);
        v.accRoll[i + 1] = keptOr(pages.accRoll[i], filled.accRoll[i], read.accRoll[i + 1]);
        const std::array<const QString*, 2> shown{{&pages.accPitch[i], &pages.accRoll[i]}};
        const std::array<const QString*, 2> before{{&filled.accPitch[i], &filled.accRoll[i]}};
        for (int axis = 0; axis < 2; ++axis) {
            // As with the limits, an untouched stored value is not checked, even outside 0..255.
            if (*shown[axis] == *before[axis] && filledForN) continue;
            const int value = axis == 0 ? v.accPitch[i + 1] : v.accRoll[i + 1];
            if (!HasNumber(*shown[axis]) || !inByte(value))
                return Refusal{IndividualPage::Simulation, i,
                               KV7_TEXT("PreferencesWindow.kAdRange", "AD values must lie within 0 to 255."), axis};
        }
    }
    v.speech = pages.speech;
    v.touch = port(pages.touchRow, filled.touchRow, pages.touchExtra, read.touch);

    // The tables are written here and nowhere earlier, because a refusal can still come from the
    // last AD value. The name lists follow, as they are built from the table just written.
    v.ToTables(n);
    rebuildMotorNames();
    return std::nullopt;
}

// The type on display is applied first, while mRoboType still names it; ChangeRobo would overwrite
// its edits. On a refusal the type and the pages stay as they are. Calls before InitialTick and
// rows out of range are ignored with an empty result, the same as success.
std::optional<Refusal> PrefsSession::ChooseRoboType(int row) {
    if (!mInitialSettingFinished || row < 0 || row >= kTypes) return std::nullopt;
    if (auto refused = SetChange(mRoboType)) return refused;
    mRoboType = row;
    ChangeRobo();
    return std::nullopt;
}

// Fills the pages once. Later calls return at once, since another fill would discard the user's
// edits.
void PrefsSession::InitialTick() {
    if (mInitialSettingFinished) return;
    ChangeRobo();
    mInitialSettingFinished = true;
}

// All names are checked before one is stored, so a blank name leaves the whole set unchanged.
// Trimming serves the test only; names are stored with their outer spaces. RevertIndividual undoes
// this too, as the backup holds the names.
bool PrefsSession::SetRoboNames(const std::array<QString, kTypes>& names) {
    for (const QString& n : names)
        if (n.trimmed().isEmpty()) return false;
    for (int t = 0; t < kTypes; ++t) robo3D::gRoboName[t] = names[t];
    return true;
}

// Only the type on display needs applying, because ChooseRoboType applied the others when the user
// left them.
std::optional<Refusal> PrefsSession::ApplyForOk() {
    if (mFilledType != mRoboType) return std::nullopt;  // the pages were never filled
    return SetChange(mRoboType);
}

// Each file is tried even when an earlier one failed, so the list names all failures; an empty
// list means that all were written.
QStringList PrefsSession::SaveAll() {
    QStringList failed;
    auto& pref = dazaRorirUtil::Pref();
    if (!pref.WriteSettingsFile()) failed << QStringLiteral("KV7Basic.Pref");
    if (!robo3D::WriteModel3DPrefer()) failed << robo3D::kModel3DFileName;
    if (!SnapPoseModule::WritePrefer()) failed << QStringLiteral("KV7Snap.prf");
    // A missing zero-point object counts as a failed save, and testing it first avoids calling
    // through a null pointer.
    if (!dazaRorirUtil::gZeroPref || !dazaRorirUtil::gZeroPref->WriteData()) failed << QStringLiteral("KV7Zero.Pref");
    return failed;
}

QString PrefsSession::NotSavedMessage(const QStringList& files) {
    return KV7_TEXT("PreferencesWindow.kSettingsNotSaved",
                    "These settings files could not be saved: %1. The settings stay in use until the program ends.")
        .arg(files.join(QStringLiteral(", ")));
}

}  // namespace prefswindow
