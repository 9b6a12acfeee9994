/*
 * Turns a saved setting into numbers computed from a game pad's live element values. The manager
 * finds the device by name, reads the rules and groups them by variable; each rule yields a number
 * while its element's value matches, and the variable combines these. Numbers are not updated on
 * their own: a caller has to ask through one of the GetNumber methods.
 */
#include "gamepad/rbPadMgrClass.h"

#include <QFile>

#include "gamepad/PadRuleList.h"
#include "gamepad/PadSettingFile.h"

namespace gamepad {

rbPadSetClass::rbPadSetClass(const QList<std::shared_ptr<GameInputElement>>& elements, const QString& elementText,
                             const QString& valueTest, const QString& variable, const QString& result, int mask)
    : mVariable(variable), mNumber(result), mFree(mask) {
    QString index;
    SplitElementText(elementText, &index, &mName);
    mIndex = LeadingInteger(index);
    // An index outside the device's list leaves the rule without an element, and GetNum then gives
    // 0.
    if (mIndex >= 0 && mIndex < elements.size()) mElement = elements.at(mIndex);
    const QString range = QStringLiteral(" - ");
    if (valueTest.contains(range)) {
        mValue = LeadingInteger(valueTest.section(range, 0, 0));
        mRange = LeadingInteger(valueTest.section(range, 1, 1));
        // The spaces in the separator keep a minus sign apart from it: "-5 - 10" gives -5 and 10,
        // type 2. "10 - 3" is a descending range, type 1, and "4 - 4" a single value, type 0.
        mType = mRange == mValue ? 0 : (mRange < mValue ? 1 : 2);
    } else {
        mValue = LeadingInteger(valueTest);
    }
}

int rbPadSetClass::GetNum() const {
    if (!mElement) return 0;
    const int a = mElement->Value();
    bool match = false;
    switch (mType) {
    case 0: match = a == mValue; break;
    case 1: match = mRange <= a && a <= mValue; break;
    case 2: match = mValue <= a && a <= mRange; break;
    }
    if (!match) return 0;
    if (mNumber == QLatin1String("D")) return a;
    if (mNumber == QLatin1String("D8")) return a >> 8;  // arithmetic: the sign is kept
    return LeadingInteger(mNumber);
}

rbPadVarClass::rbPadVarClass(const QString& name) : mVariable(name) {
    // The first match decides, so a name holding both RCIN and AD gets type 2.
    if (IsWholeNumber(name)) mRequestType = 0;
    else if (name.contains(QLatin1String("ETX"))) mRequestType = 1;
    else if (name.contains(QLatin1String("RCIN"))) mRequestType = 2;
    else if (name.contains(QLatin1String("AD"))) mRequestType = 3;
    else mRequestType = -1;
}

void rbPadVarClass::Add(std::shared_ptr<rbPadSetClass> rule) { mEle.append(std::move(rule)); }

// Joins the rules' numbers bit by bit, then flips the bits of the mask, which is taken from the
// first rule alone. Numbers 1 and 4 with mask 1 give 5, then 4.
void rbPadVarClass::Check() {
    quint32 acc = 0;
    for (const auto& rule : mEle) acc |= quint32(rule->GetNum());
    const quint32 mask = mEle.isEmpty() ? 0 : quint32(mEle.first()->mFree);
    mNumber = int(acc ^ mask);
}

rbPadMgrClass::rbPadMgrClass(const QString& file, const QString& deviceName, bool load) {
    CheckDevice(deviceName);
    // Without the device nothing is loaded and the file name stays unset.
    if (!mDevice) return;
    mFile = file;
    if (load) LoadData();
}

rbPadMgrClass::rbPadMgrClass(const QString& product, const QString& deviceName, const QString& settingName, bool load)
    : rbPadMgrClass(rbPadModule::GetSaveFileForGamePad(product, deviceName, settingName), deviceName, load) {}

void rbPadMgrClass::CheckDevice(const QString& name) {
    mDevice.reset();
    if (!rbPadModule::gGIM) rbPadModule::gGIM = GameInputManager::Create();
    // With several devices of the same name, the first one is taken.
    for (const auto& device : rbPadModule::gGIM->Devices()) {
        if (device->Name() == name) {
            mDevice = device;
            return;
        }
    }
}

void rbPadMgrClass::LoadData() {
    if (mFile.isEmpty()) return;
    const platform::UserFileRead read = ReadPadSettingFile(mFile);
    if (!read.ok()) {
        mLoadProblem = read.error;
        return;
    }
    const QList<PadRuleText> rules = ReadPadSettingRules(read.bytes, &mLoadProblem);
    // Slot 0 is a null placeholder, so real variables start at 1 and an index below 1 means not
    // found. Loops over the list must skip it.
    mVariable = {nullptr};
    mVarNum = {QString()};
    mVarIndex.clear();
    const QList<std::shared_ptr<GameInputElement>> elements =
        mDevice ? mDevice->Elements() : QList<std::shared_ptr<GameInputElement>>();
    for (const PadRuleText& t : rules) {
        qsizetype at = VariableIndex(t.variable);
        if (at < 1) {
            // Variables stand in the order the file first names them.
            mVariable.append(std::make_shared<rbPadVarClass>(t.variable));
            mVarNum.append(t.variable);
            at = mVariable.size() - 1;
            if (!t.variable.isEmpty()) mVarIndex.insert(t.variable, at);
        }
        mVariable.at(at)->Add(std::make_shared<rbPadSetClass>(elements, t.element, t.valueTest, t.variable, t.result, t.mask));
    }
}

void rbPadMgrClass::GetNumber() {
    for (qsizetype i = 1; i < mVariable.size(); ++i) mVariable.at(i)->Check();
}

// Recomputes just the named variable; an unknown name gives -1.
int rbPadMgrClass::GetNumber(const QString& name) {
    const qsizetype at = VariableIndex(name);
    if (at < 1) return -1;
    mVariable.at(at)->Check();
    return mVariable.at(at)->mNumber;
}

}  // namespace gamepad
