#pragma once
// What the stick pad remembers between runs: its target (controller or
// simulator) and a help text and key letter per code button. One object for
// the program, dazaRorirUtil::gRCPrefer, made in start-up step 0.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "app/core/SettingsFile.h"

namespace remote {

inline constexpr int kRCButtons = 17;

class KV7ControllerRCPreferClass {
public:
    // Empty names give the folder "KV7Controller RC" and the file
    // "<folder>2.Pref"; a missing file is written at once with the defaults.
    explicit KV7ControllerRCPreferClass(const QString& folderName = {}, const QString& fileBaseName = {});

    // Through the settings guard: a damaged file is told and kept, another
    // copy's changes since the read are kept.
    void ReadData();
    bool WriteData();
    // "<Preferences or Documents>/Tavisk Utilities/<name>", created when missing.
    static QString GetPreferFolder(const QString& folderName);

    // The 38 lines of the file, and their reading by position.
    QStringList Lines() const;
    void ApplyLines(const QStringList& lines);
    void ApplyBytes(const QByteArray& content);

    QString mFile;  // empty when no folder could be made
    int mControllerType = 1;  // 0 the controller, anything else the simulator
    std::array<QString, kRCButtons> mButtonHelpTag;
    std::array<QString, kRCButtons> mButtonKey;

    // The file's records: value lines after the key line at `at`, -1 for no key.
    static int ValueLines(const QStringList& lines, qsizetype at);

private:
    dazaRorirUtil::SettingsValues values();
    dazaRorirUtil::SettingsFile mSettingsFile{{1024 * 1024, &KV7ControllerRCPreferClass::ValueLines}};
};

// The default key letter of code button index (0-16).
QString DefaultRCKey(int index);

}  // namespace remote

namespace dazaRorirUtil {
extern std::unique_ptr<remote::KV7ControllerRCPreferClass> gRCPrefer;
}
