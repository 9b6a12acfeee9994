#pragma once
// What the game-pad editor and the control window decide without a window:
// the editor's save state (changed, modified mark, Save allowed), the test
// line of a mapping, the setting folder's items and the control window's
// preselection of its three lists.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace gamepad {

class GameInputDevice;
class rbPadMgrClass;

// The product folder the game-pad tools of this program keep their settings in.
inline const QString kProductFolder = QStringLiteral("KV7");

class PadEditorState {
public:
    bool mDirty = false;     // changes not saved
    bool mModified = false;  // the window's modified mark
    QString mFile;           // the setting file last saved or loaded; empty in a new window

    // The name field's text changed.
    void FileTextChanged(const QString& text);
    // Set, Add or Del changed the rules.
    void Changed();
    // A save or load of `file` succeeded.
    void Clean(const QString& file);
    // Saving is allowed: changes, at least one rule and a name.
    bool SaveEnable(int ruleCount, const QString& nameText) const;
};

// The test line, "name=value  " for each variable of the mapping, as far as
// it is seen: each variable is evaluated just before it is added, and the
// first that no longer `fits` is the last one added (without `fits`, all).
// A setting of many thousand variables thus costs only what the line shows.
QString TestCaption(rbPadMgrClass& mapping, const std::function<bool(const QString&)>& fits = {});

// The visible items of a folder (files and sub-folders), in the folder's own
// order; hidden items are left out.
QStringList SettingFolderItems(const QString& folder);

// The shared game-input manager's devices: their names in its order, and
// the device of a row (nullptr for no row or no manager).
QStringList SharedDeviceNames();
std::shared_ptr<GameInputDevice> SharedDeviceAt(int row);

// Preselection: the first row whose text is the remembered one. A device
// row is always chosen when there is one (row 0 when none matches); a file
// row only when it matches (-1 otherwise).
int DeviceRowFor(const QStringList& devices, const QString& remembered);
int FileRowFor(const QStringList& files, const QString& remembered);
// The target row; a remembered target outside 0 to 2 selects row 0.
int TargetRowFor(int remembered);
// The ETX/ERX port label: the stored port and rate, or "Not Selected".
QString PortLabelText(const QString& storedPortLabel);

}  // namespace gamepad
