/*
 * Passes one integer at a time from the active mapping to whoever reads it next, and builds the
 * request names and setting paths. RequestValue overwrites gResult and GetResultValue empties it,
 * so another store between the two replaces the answer. The path helpers build on one another: the
 * file path needs a usable setting name, then the folder, which cleans the device name and creates
 * directories.
 */
#include "gamepad/rbPadModule.h"

#include "app/core/dazaRorirUtil.h"

#include <QDir>

#include "gamepad/GameInput.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"

namespace rbPadModule {

std::shared_ptr<PadMapping> gRPM;
// Starts at 0, which counts as a held value: a read before any request returns 0, the next one -1.
int gResult = 0;
std::shared_ptr<gamepad::GameInputManager> gGIM;

void RequestValue(const QString& name) {
    gResult = (gRPM && !name.isEmpty()) ? gRPM->GetNumber(name) : -1;
}

int GetResultValue() {
    const int value = gResult;
    gResult = -1;
    return value;
}

void SetResult(int value) { gResult = value; }

QString RcinName(int n) { return QStringLiteral("RCIN(%1)").arg(n); }

QString EtxByteName(unsigned char byte) { return QStringLiteral("ETX ") + dazaRorirUtil::EtxByteText(byte); }

QString EtxStatementName(const QString& statementText) { return QStringLiteral("ETX ") + statementText; }

QString DeviceFolderName(const QString& deviceName) {
    QString name = deviceName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    // Runs after the slashes are replaced: "../x" becomes ".._x", then "_._x".
    if (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
    if (name.isEmpty()) name = QStringLiteral("_");
    // The limit counts UTF-8 bytes, but chop removes UTF-16 units: 100 three-byte characters lose
    // 34 to reach 198 bytes.
    while (name.toUtf8().size() > 200) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    }
    return name;
}

bool IsUsableSettingName(const QString& settingName) {
    return !settingName.isEmpty() && !settingName.startsWith(QLatin1Char('.')) && !settingName.contains(QLatin1Char('/')) &&
           !settingName.contains(QChar(0));
}

QString GetSaveFolderForGamePad(const QString& product, const QString& deviceName) {
    const QString documents = platform::SpecialFolders::path(platform::SpecialFolders::Documents);
    if (documents.isEmpty()) return {};
    QDir dir(documents);
    for (const QString& level : {QStringLiteral("Tavisk Utilities"), product, QStringLiteral("GamePad"),
                                 DeviceFolderName(deviceName)})
        dir.setPath(dir.filePath(level));
    // Every missing level, Documents itself included (a new account has none).
    QDir().mkpath(dir.path());
    return dir.path();
}

QString GetSaveFileForGamePad(const QString& product, const QString& deviceName, const QString& settingName) {
    // Checked before the folder is asked for, so a refused name creates no directories.
    if (!IsUsableSettingName(settingName)) return {};
    const QString folder = GetSaveFolderForGamePad(product, deviceName);
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(settingName + QStringLiteral(".txt"));
}

QString kGP_InputDevice() { return KV7_TEXT("rbPadModule.kGP_InputDevice", "Input Device: "); }
QString kGP_Setting() { return KV7_TEXT("rbPadModule.kGP_Setting", "Setting: "); }
QString kGP_Control() { return KV7_TEXT("rbPadModule.kGP_Control", "Control: "); }

void ResetForTests() {
    gRPM.reset();
    gGIM.reset();
    gResult = 0;
}

}  // namespace rbPadModule
