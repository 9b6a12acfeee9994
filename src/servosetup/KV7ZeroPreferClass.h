#pragma once
// The zero-point settings of the four robot types: zero pose, value-control
// places, the custom picture names and the type chosen last, kept in
// "Tavisk Utilities/KV7Zero/KV7Zero.Pref" (296 lines, one item per line).
// The zero-point window, the preferences window and the code windows share
// the one object dazaRorirUtil::gZeroPref, made at start-up. Pictures and
// icons are the window layer's (ZeroPictures); this class only names them.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "app/core/SettingsFile.h"

namespace servosetup {

constexpr int kZeroTypes = 4;
constexpr int kZeroChannels = 24;
template <class T>
using ZeroTable = std::array<std::array<T, kZeroChannels>, kZeroTypes>;

class KV7ZeroPreferClass {
public:
    // Defaults, then the file located in the settings folder (folder name
    // "KV7Zero" and file name = folder name when empty); a first start writes
    // a complete file of defaults.
    explicit KV7ZeroPreferClass(const QString& folderName = QString(), const QString& fileName = QString());

    // Reads the file into the object through the settings guard; nothing
    // when there is none. Blocks may come in any order, the later one wins;
    // values a cut-off file lacks keep what they had.
    void ReadData();
    // The whole object into the file through the settings guard
    // (atomically; another copy's changes since the read are kept): on
    // failure the old file stays, one line is logged and the answer is false.
    bool WriteData();

    void SetDefaultZeroPose(int type);
    // Built-in places: type 0 from column 0, types 1 and 3 from column 1,
    // type 2 from column 2; other types change nothing.
    void SetLittleArrowPos(int type);
    void SetLittleArrowPos0(int type);
    void SetLittleArrowPos1(int type);
    void SetLittleArrowPos2(int type);

    // The file's 296 lines as the object stands, and the tolerant reader of
    // such lines (what ReadData and the fuzzer use).
    QStringList Lines() const;
    void ApplyLines(const QStringList& lines);

    // The custom picture file of a type, or empty: only a bare file name in
    // the settings folder counts (no separator, no "..").
    QString CustomPicturePath(int type) const;
    static bool IsBareFileName(const QString& name);

    // The folder that holds the settings file (empty when none).
    QString mPreferFolder;
    QString mFile;  // empty when no settings folder could be had
    ZeroTable<int> mZeroPose{};
    ZeroTable<int> mLAPosX{};
    ZeroTable<int> mLAPosY{};
    int mSettingType = 0;
    std::array<QString, kZeroTypes> mPicFileName;

    static constexpr int kLineCount = 296;
    // Line (0-based) of value v (0 Left, 1 Top, 2 pose) of type t, channel c.
    static constexpr int PlaceLine(int t, int c, int v) { return 8 + 72 * t + 3 * c + v; }

    // The file's records: value lines after the key line at `at`, -1 for no key.
    static int ValueLines(const QStringList& lines, qsizetype at);

private:
    QString GetPreferFolder(const QString& name);
    void SetPlaces(int type, int column);
    dazaRorirUtil::SettingsValues values();

    // 296 short lines; anything far larger is no zero-point file.
    dazaRorirUtil::SettingsFile mSettingsFile{{1024 * 1024, &KV7ZeroPreferClass::ValueLines}};
};

// The default zero pose of every robot type.
int DefaultZeroPose(int channel);

}  // namespace servosetup

namespace dazaRorirUtil {
// The program's zero-point settings, made in start-up step 0.
extern std::unique_ptr<servosetup::KV7ZeroPreferClass> gZeroPref;
}  // namespace dazaRorirUtil
