/*
 * Holds zero poses and control places in tables by type and channel, and turns them into a flat
 * list of lines and back. The constructor fills in the built-in defaults and locates the file,
 * writing one when there is none, but it does not load an existing one: that takes a call of
 * ReadData. Lines, ApplyLines, ValueLines and PlaceLine each spell out the same layout, so a
 * change to it has to be made in all four.
 */
#include "servosetup/KV7ZeroPreferClass.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"

#include <QDir>
#include <QFileInfo>

namespace dazaRorirUtil {
std::unique_ptr<servosetup::KV7ZeroPreferClass> gZeroPref;
}

namespace servosetup {

namespace {

// These strings are the key lines of the file itself: with one changed, ApplyLines would pass over
// that block in files already saved.
const QString kSettingType = QStringLiteral("SettingType");
const QString kPicKey = QStringLiteral("ZeroSettingPicX");
const QString kPoseKey = QStringLiteral("ZeroPoseX");

struct Place {
    int left, top;
};

// Built-in value-control places, one column per picture; the uneven values
// (357 and 160 among 356 and 161) are the places users' files already hold.
constexpr Place kPlaces[3][kZeroChannels] = {
    {{255, 366}, {270, 328}, {255, 282}, {270, 230}, {255, 196}, {333, 196}, {242, 92},  {270, 155},
     {319, 105}, {372, 155}, {155, 418}, {235, 418}, {138, 92},  {112, 155}, {66, 105},  {11, 155},
     {155, 447}, {235, 447}, {130, 366}, {115, 328}, {130, 282}, {115, 230}, {130, 196}, {56, 196}},
    {{285, 396}, {285, 358}, {285, 312}, {285, 260}, {285, 236}, {285, 196}, {252, 92},  {275, 155},
     {329, 105}, {379, 155}, {90, 447},  {170, 447}, {148, 92},  {130, 155}, {76, 105},  {21, 155},
     {250, 447}, {330, 447}, {120, 396}, {120, 358}, {120, 312}, {120, 260}, {120, 236}, {120, 196}},
    {{356, 424}, {356, 392}, {357, 347}, {356, 265}, {356, 223}, {8, 271},   {327, 109}, {357, 174},
     {414, 110}, {491, 179}, {260, 65},  {8, 292},   {194, 107}, {161, 173}, {103, 108}, {29, 170},
     {8, 313},   {8, 334},   {161, 425}, {161, 386}, {161, 347}, {160, 264}, {161, 224}, {8, 354}},
};

bool validType(int t) { return t >= 0 && t < kZeroTypes; }

}  // namespace

// The special channels come in pairs 18 apart that share a value. Through ZeroToByte
// (ServoClass.h) 100 becomes 0x00 and 76 becomes 76 + 156 = 232, 0xE8.
int DefaultZeroPose(int channel) {
    switch (channel) {
    case 1: case 19: return 76;
    case 2: case 20: return 145;
    case 3: case 21: return 93;
    default: return 100;
    }
}

KV7ZeroPreferClass::KV7ZeroPreferClass(const QString& folderName, const QString& fileName) {
    // The defaults go in before a folder is looked for, so the tables are filled even when there
    // is none, and a cut-off file read later leaves defaults in its gaps.
    for (int t = 0; t < kZeroTypes; ++t) {
        SetDefaultZeroPose(t);
        SetLittleArrowPos(t);
    }
    const QString folder = folderName.isEmpty() ? QStringLiteral("KV7Zero") : folderName;
    const QString dir = GetPreferFolder(folder);
    if (dir.isEmpty()) return;
    mFile = QDir(dir).filePath((fileName.isEmpty() ? folder : fileName) + QStringLiteral(".Pref"));
    if (!QFileInfo::exists(mFile)) WriteData();
}

QString KV7ZeroPreferClass::GetPreferFolder(const QString& name) {
    const QString path = dazaRorirUtil::GetTaviskSubFolder(name);
    if (path.isEmpty()) return {};
    // Stored only when a folder was found; CustomPicturePath looks for the pictures there.
    mPreferFolder = path;
    return path;
}

void KV7ZeroPreferClass::SetDefaultZeroPose(int type) {
    if (!validType(type)) return;
    for (int c = 0; c < kZeroChannels; ++c) mZeroPose[type][c] = DefaultZeroPose(c);
}

// Only the type is checked: column indexes kPlaces directly and has to be 0..2.
void KV7ZeroPreferClass::SetPlaces(int type, int column) {
    if (!validType(type)) return;
    for (int c = 0; c < kZeroChannels; ++c) {
        mLAPosX[type][c] = kPlaces[column][c].left;
        mLAPosY[type][c] = kPlaces[column][c].top;
    }
}

void KV7ZeroPreferClass::SetLittleArrowPos0(int type) { SetPlaces(type, 0); }
void KV7ZeroPreferClass::SetLittleArrowPos1(int type) { SetPlaces(type, 1); }
void KV7ZeroPreferClass::SetLittleArrowPos2(int type) { SetPlaces(type, 2); }

void KV7ZeroPreferClass::SetLittleArrowPos(int type) {
    switch (type) {
    case 0: SetLittleArrowPos0(type); break;
    case 1: case 3: SetLittleArrowPos1(type); break;
    case 2: SetLittleArrowPos2(type); break;
    default: break;
    }
}

// The count is 2 lines for the type, 1 + 4 for the picture names and 1 + 4 * 24 * 3 = 289 for
// places and poses, 296 in all; the first place stands at index 8, where PlaceLine starts.
QStringList KV7ZeroPreferClass::Lines() const {
    QStringList out;
    out.reserve(kLineCount);
    out << kSettingType << QString::number(mSettingType) << kPicKey;
    for (const QString& n : mPicFileName) out << n;
    out << kPoseKey;
    for (int t = 0; t < kZeroTypes; ++t)
        for (int c = 0; c < kZeroChannels; ++c)
            out << QString::number(mLAPosX[t][c]) << QString::number(mLAPosY[t][c])
                << QString::number(mZeroPose[t][c]);
    return out;
}

void KV7ZeroPreferClass::ApplyLines(const QStringList& lines) {
    qsizetype i = 0;
    const qsizetype n = lines.size();
    // A value past the end of a cut-off file keeps the value it had.
    auto number = [&](int& target) {
        if (i < n) target = dazaRorirUtil::ReadInteger(lines.at(i));
        ++i;
    };
    while (i < n) {
        // A line that is no key is passed over alone. Values are taken by position, so a picture
        // named like a key is still read as a name.
        const QString key = lines.at(i++);
        if (key == kSettingType) {
            number(mSettingType);
        } else if (key == kPicKey) {
            for (QString& name : mPicFileName) {
                if (i < n) name = lines.at(i);
                ++i;
            }
        } else if (key == kPoseKey) {
            for (int t = 0; t < kZeroTypes; ++t)
                for (int c = 0; c < kZeroChannels; ++c) {
                    number(mLAPosX[t][c]);
                    number(mLAPosY[t][c]);
                    number(mZeroPose[t][c]);
                }
        }
    }
}

// The answers are 1, 4 and 3 * 4 * 24 = 288, and have to match what Lines writes after each key.
int KV7ZeroPreferClass::ValueLines(const QStringList& lines, qsizetype at) {
    const QString& key = lines.at(at);
    if (key == kSettingType) return 1;
    if (key == kPicKey) return kZeroTypes;
    if (key == kPoseKey) return 3 * kZeroTypes * kZeroChannels;
    return -1;
}

dazaRorirUtil::SettingsValues KV7ZeroPreferClass::values() {
    return {[this] { return Lines(); }, [this](const QStringList& lines, dazaRorirUtil::SettingsNotes&) { ApplyLines(lines); },
            {}};
}

void KV7ZeroPreferClass::ReadData() {
    if (mFile.isEmpty()) return;
    mSettingsFile.setPath(mFile);
    mSettingsFile.read(values());
}

bool KV7ZeroPreferClass::WriteData() {
    if (mFile.isEmpty()) return false;
    mSettingsFile.setPath(mFile);
    return mSettingsFile.write(values());
}

bool KV7ZeroPreferClass::IsBareFileName(const QString& name) {
    // Two dots are refused anywhere in the name, so "a..png" fails as well.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
    // QFileInfo takes a backslash for a separator only on Windows, so both signs are looked for
    // here to get the same answer on every platform.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    return QFileInfo(name).fileName() == name;
}

QString KV7ZeroPreferClass::CustomPicturePath(int type) const {
    if (!validType(type) || mPreferFolder.isEmpty()) return {};
    // The name is tested on use, not on loading, so a refused name stays in mPicFileName and is
    // written back unchanged.
    const QString name = mPicFileName[type];
    if (!IsBareFileName(name)) return {};
    return QDir(mPreferFolder).filePath(name);
}

}  // namespace servosetup
