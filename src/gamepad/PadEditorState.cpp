/*
 * Keeps the editor's unsaved-change flags and works out what its lists and labels show. Edits only
 * ever raise the flags; Clean lowers them and binds the file that later name edits are compared
 * with. The device functions read the shared manager afresh on each call, so a row taken from
 * SharedDeviceNames fits SharedDeviceAt only while that manager lists the same devices.
 */
#include "gamepad/PadEditorState.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFileInfo>

#include "gamepad/GameInput.h"
#include "gamepad/rbPadMgrClass.h"
#include "gamepad/rbPadModule.h"

namespace gamepad {

void PadEditorState::FileTextChanged(const QString& text) {
    if (mFile.isEmpty()) {
        // With no file bound there is no name to differ from, so the modified mark stays as it
        // was.
        mDirty = true;
        return;
    }
    // Typing the bound file's name back changes nothing: a load sets the
    // text this way and clears the state itself.
    if (QFileInfo(mFile).fileName() != text + QStringLiteral(".txt")) {
        // With walk.txt bound, typing walk2 sets both flags; going back to walk leaves them set
        // until Clean.
        mModified = true;
        mDirty = true;
    }
}

void PadEditorState::Changed() {
    mDirty = true;
    mModified = true;
}

void PadEditorState::Clean(const QString& file) {
    mFile = file;
    mDirty = false;
    mModified = false;
}

bool PadEditorState::SaveEnable(int ruleCount, const QString& nameText) const {
    return mDirty && ruleCount > 0 && !nameText.isEmpty();
}

QString TestCaption(rbPadMgrClass& mapping, const std::function<bool(const QString&)>& fits) {
    QString text;
    for (qsizetype i = 1; i < mapping.mVariable.size(); ++i) {
        rbPadVarClass& variable = *mapping.mVariable.at(i);
        // Check has to run before mNumber is read, or the line would show an older value.
        variable.Check();
        text += mapping.mVarNum.value(i) + QLatin1Char('=') + QString::number(variable.mNumber) + QStringLiteral("  ");
        if (fits && !fits(text)) break;
    }
    return text;
}

QStringList SettingFolderItems(const QString& folder) {
    // QDir takes an empty path as the current directory, which would list unrelated files.
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
}

QStringList SharedDeviceNames() {
    QStringList names;
    if (rbPadModule::gGIM)
        for (const auto& d : rbPadModule::gGIM->Devices()) names << d->Name();
    return names;
}

std::shared_ptr<GameInputDevice> SharedDeviceAt(int row) {
    if (!rbPadModule::gGIM) return nullptr;
    const auto devices = rbPadModule::gGIM->Devices();
    return row >= 0 && row < devices.size() ? devices.at(row) : nullptr;
}

int DeviceRowFor(const QStringList& devices, const QString& remembered) {
    if (devices.isEmpty()) return -1;
    const qsizetype at = devices.indexOf(remembered);
    return at < 0 ? 0 : int(at);
}

int FileRowFor(const QStringList& files, const QString& remembered) { return int(files.indexOf(remembered)); }

int TargetRowFor(int remembered) { return remembered >= 0 && remembered <= 2 ? remembered : 0; }

QString PortLabelText(const QString& storedPortLabel) {
    return storedPortLabel.isEmpty() ? KV7_TEXT("GamePadControlWindow.kNotSelected", "Not Selected") : storedPortLabel;
}

}  // namespace gamepad
