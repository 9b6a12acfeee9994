/*
 * Keeps one display text per robot type and servo in gMotorName, such as "#5" for a servo without
 * a name. InitMotorName fills a type's texts with built-in names, put together from localized
 * words by way of a table of rows; SetMotorName fills them from a list the caller gives. Both
 * replace the whole row of the type, so the last call decides, and both ignore a type out of
 * range. The texts are stored, so a later change of language shows only after another call.
 */
#include "app/core/MotorNames.h"

#include "platform/Localization.h"

namespace dazaRorirUtil {

MotorNameTable gMotorName;

// The words are functions, so the lookup runs at the call and not while the program's global
// objects are being set up.
QString kBnLeft() { return KV7_TEXT("dazaRorirUtil.kBnLeft", "Left"); }
QString kBnRight() { return KV7_TEXT("dazaRorirUtil.kBnRight", "Right"); }
QString kBnShoulder() { return KV7_TEXT("dazaRorirUtil.kBnShoulder", "Shoulder"); }
QString kBnElbow() { return KV7_TEXT("dazaRorirUtil.kBnElbow", "Elbow"); }
QString kBnHand() { return KV7_TEXT("dazaRorirUtil.kBnHand", "Hand"); }
QString kBnHip() { return KV7_TEXT("dazaRorirUtil.kBnHip", "Hip"); }
QString kBnKnee() { return KV7_TEXT("dazaRorirUtil.kBnKnee", "Knee"); }
QString kBnAnkle() { return KV7_TEXT("dazaRorirUtil.kBnAnkle", "Ankle"); }
QString kBnHead() { return KV7_TEXT("dazaRorirUtil.kBnHead", "Head"); }
QString kBnAbdAdd() { return KV7_TEXT("dazaRorirUtil.kBnAbdAdd", "Abd/Add"); }
QString kBnFlexExt() { return KV7_TEXT("dazaRorirUtil.kBnFlexExt", "Flex/Ext"); }
QString kBnRotate() { return KV7_TEXT("dazaRorirUtil.kBnRotate", "Rotate"); }
QString kBnSpace() { return KV7_TEXT("dazaRorirUtil.kBnSpace", ""); }
QString kIRRemocon() { return KV7_TEXT("dazaRorirUtil.kIRRemocon", "IR Remocon"); }
QString kGamePad() { return KV7_TEXT("dazaRorirUtil.kGamePad", "Game Pad"); }

namespace {
enum Side { None, L, R };
enum Joint { NoJoint, Shoulder, Elbow, Hand, Hip, Knee, Ankle, Head };
enum Motion { AbdAdd, FlexExt, Rotate };
// The place in kType0 is the servo number. NoJoint marks a servo without a name; its motion is
// then never read.
struct NameRow {
    Side side;
    Joint joint;
    Motion motion;
};

// Robot type 0; types 1/3 and 2 change a few rows (below).
constexpr NameRow kType0[kServoCount] = {
    {L, Ankle, AbdAdd},     {L, Ankle, FlexExt},    {L, Knee, FlexExt},  {L, Hip, FlexExt},
    {L, Hip, AbdAdd},       {None, NoJoint, AbdAdd}, {L, Shoulder, FlexExt}, {L, Shoulder, AbdAdd},
    {L, Elbow, FlexExt},    {None, NoJoint, AbdAdd}, {None, NoJoint, AbdAdd}, {None, NoJoint, AbdAdd},
    {R, Shoulder, FlexExt}, {R, Shoulder, AbdAdd},  {R, Elbow, FlexExt}, {None, NoJoint, AbdAdd},
    {None, NoJoint, AbdAdd}, {None, NoJoint, AbdAdd}, {R, Ankle, AbdAdd}, {R, Ankle, FlexExt},
    {R, Knee, FlexExt},     {R, Hip, FlexExt},      {R, Hip, AbdAdd},    {None, NoJoint, AbdAdd},
};

// Servos a type does not change take their row from kType0: servo 5 is the left hip's rotation for
// types 1 and 3 but nameless for types 0 and 2. The servo number is not checked here;
// BuiltInServoName does that first.
NameRow rowFor(int type, int servo) {
    if (type == 1 || type == 3) {
        switch (servo) {
        case 5: return {L, Hip, Rotate};
        case 9: return {L, Hand, FlexExt};
        case 15: return {R, Hand, FlexExt};
        case 23: return {R, Hip, Rotate};
        default: break;
        }
    } else if (type == 2) {
        switch (servo) {
        case 9: return {L, Hand, FlexExt};
        case 10: return {None, Head, Rotate};
        case 15: return {R, Hand, FlexExt};
        default: break;
        }
    }
    return kType0[servo];
}

QString jointWord(Joint j) {
    switch (j) {
    case Shoulder: return kBnShoulder();
    case Elbow: return kBnElbow();
    case Hand: return kBnHand();
    case Hip: return kBnHip();
    case Knee: return kBnKnee();
    case Ankle: return kBnAnkle();
    case Head: return kBnHead();
    case NoJoint: break;
    }
    return {};
}

QString motionWord(Motion m) {
    switch (m) {
    case AbdAdd: return kBnAbdAdd();
    case FlexExt: return kBnFlexExt();
    case Rotate: return kBnRotate();
    }
    return {};
}

bool validType(int t) { return t >= 0 && t < kRoboTypeCount; }
}  // namespace

QString BuiltInServoName(int roboType, int servo) {
    if (!validType(roboType) || servo < 0 || servo >= kServoCount) return {};
    const NameRow row = rowFor(roboType, servo);
    // Empty rather than a placeholder, because InitMotorName tests for it to write the bare
    // number.
    if (row.joint == NoJoint) return {};
    const QString sep = kBnSpace();
    QString name;
    // The head has no side, so the name of servo 10 of type 2 begins with the joint word.
    if (row.side != None) name = (row.side == L ? kBnLeft() : kBnRight()) + sep;
    return name + jointWord(row.joint) + sep + motionWord(row.motion);
}

void InitMotorName(int roboType) {
    if (!validType(roboType)) return;
    for (int n = 0; n < kServoCount; ++n) {
        const QString name = BuiltInServoName(roboType, n);
        gMotorName[roboType][n] = QStringLiteral("#") + QString::number(n) +
                                  (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
    }
}

// A list shorter than kServoCount leaves the remaining servos with their bare number, entries past
// it are not read, and an empty name counts as none.
void SetMotorName(int roboType, const QStringList& servoNames) {
    if (!validType(roboType)) return;
    for (int n = 0; n < kServoCount; ++n) {
        const QString name = n < servoNames.size() ? servoNames.at(n) : QString();
        gMotorName[roboType][n] = QStringLiteral("#") + QString::number(n) +
                                  (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
    }
}

}  // namespace dazaRorirUtil
