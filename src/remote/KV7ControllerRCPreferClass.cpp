/*
 * Keeps the pad's settings in memory and moves them to and from a text file of key lines, each
 * followed by its value lines. The constructor sets the default keys and the path and creates a
 * missing file, but does not load an existing one: that takes a call to ReadData. ReadData and
 * WriteData both hand over values(), whose callbacks are ApplyLines and Lines. Those two and
 * ValueLines must agree on the layout.
 */
#include "remote/KV7ControllerRCPreferClass.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dazaRorirUtil {
std::unique_ptr<remote::KV7ControllerRCPreferClass> gRCPrefer;
}

namespace remote {

namespace {

const QString kControllerType = QStringLiteral("ControllerType");
const QString kButtonHelpTag = QStringLiteral("ButtonHelpTag");
const QString kButtonKey = QStringLiteral("ButtonKey");

constexpr const char* kDefaultKeys[kRCButtons] = {"i", ",", "j", "l", "u", ".", "o", "m", "e",
                                                  "c", "s", "f", "w", "v", "r", "x", "0"};

// A value that does not begin with a number keeps the simulator as target: a
// damaged file must never turn the pad onto the robot.
int ReadControllerType(const QString& text) {
    // Tests just the start of the text: " -1" passes and goes to ReadInteger, while an empty line
    // or "x0" gives 1, the simulator.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d"));
    return number.match(text).hasMatch() ? dazaRorirUtil::ReadInteger(text) : 1;
}

}  // namespace

QString DefaultRCKey(int index) {
    return index >= 0 && index < kRCButtons ? QString::fromLatin1(kDefaultKeys[index]) : QString();
}

KV7ControllerRCPreferClass::KV7ControllerRCPreferClass(const QString& folderName, const QString& fileBaseName) {
    // Done before the early return below, so the keys are there even when no folder could be made.
    for (int i = 0; i < kRCButtons; ++i) mButtonKey[i] = DefaultRCKey(i);
    const QString folder = folderName.isEmpty() ? QStringLiteral("KV7Controller RC") : folderName;
    const QString dir = GetPreferFolder(folder);
    if (dir.isEmpty()) return;
    // A given base name replaces the folder's name in the file name: folder "A" with base "B"
    // gives "B2.Pref" inside A.
    mFile = QDir(dir).filePath((fileBaseName.isEmpty() ? folder : fileBaseName) + QStringLiteral("2.Pref"));
    if (!QFileInfo::exists(mFile)) WriteData();
}

QString KV7ControllerRCPreferClass::GetPreferFolder(const QString& folderName) {
    return dazaRorirUtil::GetTaviskSubFolder(folderName);
}

QStringList KV7ControllerRCPreferClass::Lines() const {
    // These 3 lines, 17 help texts, one key line and 17 keys make up the 38.
    QStringList lines{kControllerType, QString::number(mControllerType), kButtonHelpTag};
    for (const QString& t : mButtonHelpTag) lines << dazaRorirUtil::TextValueLine(t);
    lines << kButtonKey;
    for (const QString& k : mButtonKey) lines << dazaRorirUtil::TextValueLine(k);
    return lines;
}

void KV7ControllerRCPreferClass::ApplyLines(const QStringList& lines) {
    // Values are taken by position after their key line; past the end a
    // block's entries read as empty lines.
    const auto at = [&](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& line = lines[i++];
        if (line == kControllerType) {
            mControllerType = ReadControllerType(at(i++));
        } else if (line == kButtonHelpTag || line == kButtonKey) {
            auto& block = line == kButtonHelpTag ? mButtonHelpTag : mButtonKey;
            // Values are not compared with the key names, so a help text that reads "ButtonKey"
            // stays a help text. A block cut short gets empty strings for its remaining entries,
            // even over default keys; a block whose key line is absent keeps what it held.
            for (QString& entry : block) entry = at(i++);
        }
    }
}

void KV7ControllerRCPreferClass::ApplyBytes(const QByteArray& content) {
    ApplyLines(dazaRorirUtil::SplitSettingsLines(content));
}

// The counts must match what ApplyLines takes after the same key, and `at` must be a valid index,
// as QList::at requires.
int KV7ControllerRCPreferClass::ValueLines(const QStringList& lines, qsizetype at) {
    const QString& key = lines.at(at);
    if (key == kControllerType) return 1;
    if (key == kButtonHelpTag || key == kButtonKey) return kRCButtons;
    return -1;
}

dazaRorirUtil::SettingsValues KV7ControllerRCPreferClass::values() {
    // Both callbacks capture this, so they must not be called after the object is gone.
    return {[this] { return Lines(); }, [this](const QStringList& lines, dazaRorirUtil::SettingsNotes&) { ApplyLines(lines); },
            {}};
}

void KV7ControllerRCPreferClass::ReadData() {
    if (mFile.isEmpty()) return;
    mSettingsFile.setPath(mFile);
    mSettingsFile.read(values());
}

bool KV7ControllerRCPreferClass::WriteData() {
    if (mFile.isEmpty()) return false;
    // mFile is a public member and can change between calls, so the path is set again each time.
    mSettingsFile.setPath(mFile);
    return mSettingsFile.write(values());
}

}  // namespace remote
