#pragma once
// A game-pad mapping: the device it bound by name, its setting file and the
// named values (variables) the file's rules feed. Evaluation is on demand:
// each request reads the elements' present values again.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "gamepad/GameInput.h"
#include "gamepad/rbPadModule.h"

namespace gamepad {

// One rule: watches one element and gives its result while the element's
// value passes the rule's test.
class rbPadSetClass {
public:
    // `elements` are the bound device's, listed once by the mapping for all its rules.
    rbPadSetClass(const QList<std::shared_ptr<GameInputElement>>& elements, const QString& elementText,
                  const QString& valueTest, const QString& variable, const QString& result, int mask);
    int GetNum() const;

    std::shared_ptr<GameInputElement> mElement;
    QString mVariable;
    QString mNumber;
    int mValue = 0;
    int mRange = 0;
    int mType = 0;  // 0 exact, 1 range written high bound first, 2 low bound first
    QString mName;
    int mIndex = 0;
    int mFree = 0;
};

// One named value: the OR of its rules' results, XOR the first rule's mask.
class rbPadVarClass {
public:
    explicit rbPadVarClass(const QString& name);
    void Check();
    void Add(std::shared_ptr<rbPadSetClass> rule);
    int Count() const { return int(mEle.size()); }
    QString Variable() const { return mVariable; }

    int mNumber = 0;
    int mRequestType = -1;  // 0 a number, 1 ETX, 2 RCIN, 3 AD, -1 other

private:
    QList<std::shared_ptr<rbPadSetClass>> mEle;
    QString mVariable;
};

class rbPadMgrClass : public rbPadModule::PadMapping {
public:
    // Binds the device of that name; with one bound, reads `file` when `load`.
    rbPadMgrClass(const QString& file, const QString& deviceName, bool load);
    // The setting file of the product word, device and setting name.
    rbPadMgrClass(const QString& product, const QString& deviceName, const QString& settingName, bool load);

    void CheckDevice(const QString& name);
    void LoadData();
    // Re-evaluates every variable.
    void GetNumber();
    // Re-evaluates the named variable: its value, or -1 when there is none.
    int GetNumber(const QString& name) override;
    // The entry of the named variable in mVariable, 0 for none (and for an empty name).
    qsizetype VariableIndex(const QString& name) const { return name.isEmpty() ? 0 : mVarIndex.value(name, 0); }

    std::shared_ptr<GameInputDevice> mDevice;
    // Entry 0 of both lists is a placeholder, so variables count from 1.
    QList<std::shared_ptr<rbPadVarClass>> mVariable{nullptr};
    QStringList mVarNum{QString()};
    QString mFile;  // empty: no device was bound
    int mControl = 0;
    QString mLoadProblem;  // the note on a damaged file, naming its first damaged line

private:
    // Name to entry: a setting of many names loads and answers in linear time.
    QHash<QString, qsizetype> mVarIndex;
};

}  // namespace gamepad
