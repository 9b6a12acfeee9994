#include "app/core/PreferClass.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/GamePadChoice.h"
#include "app/core/Model3DPrefsHook.h"
#include "app/core/MotorNames.h"
#include "app/core/RecentFiles.h"
#include "app/core/SettingsFile.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"
#include "platform/Log.h"

namespace rbPadModule {
QString gGIM_SelectDeviceName;
QString gGIM_SelectFileName;
int gGIM_SelectControl = 0;
}  // namespace rbPadModule

namespace dazaRorirUtil {

std::unique_ptr<PreferClass> gPref;

PreferClass& Pref() {
    // Gives callers defaults to work with before a full object exists. Assigning another object to
    // gPref later destroys this one and ends the references handed out here.
    if (!gPref) gPref = std::make_unique<PreferClass>(PreferClass::DefaultsOnly{});
    return *gPref;
}

namespace {
const QString kPrefFileName = QStringLiteral("KV7Basic.Pref");
const QString kRecentFileName = QStringLiteral("OpenRecent.prf");
const QString kClassName = QStringLiteral("PreferClass");

// Robot-type records of the 3D-model settings that this file also accepts
// on reading, with their number of value lines.
struct XKey {
    const char* key;
    int lines;
};
// A wrong count would make ApplySettingsLines take leftover values for keys or swallow the key
// that follows. 4 * 53 means 212 value lines after the key, 4 * 98 means 392.
constexpr XKey kXKeys[] = {
    {"UboundRoboTypeX", 1},  {"DefaultRoboTypeX", 1},         {"RoboNnameX", 4},
    {"HasDefaultStandardDataX", 4 * 53}, {"HasDefaultDirectDataX", 4 * 98}, {"AccelometerSimulatorX2", 4 * 8},
};

// Walks once through the lines from top to bottom. It holds only a reference, so the list must
// outlive the cursor. A truncated file needs no special handling in the stores: past the end a
// number reads as 0, a flag as false and a text as empty.
class LineCursor {
public:
    explicit LineCursor(const QStringList& lines) : mLines(lines) {}
    bool atEnd() const { return mPos >= mLines.size(); }
    qsizetype position() const { return mPos; }  // lines read so far: the last one read is line position()
    // Past the end every line reads as empty.
    QString next() { return atEnd() ? QString() : mLines.at(mPos++); }
    int nextInt() { return ReadInteger(next()); }
    bool nextBool() { return StrToBool(next()); }
    QString nextText() { return next(); }  // as it stands
    Color nextColor() {
        const int r = qBound(0, nextInt(), 255);
        const int g = qBound(0, nextInt(), 255);
        const int b = qBound(0, nextInt(), 255);
        return MakeColor(r, g, b);
    }
    SerialPortInfo nextPort() {
        SerialPortInfo p;
        p.mName = nextText();
        p.mInputDriver = nextText();
        p.mOutputDriver = nextText();
        return p;
    }

private:
    const QStringList& mLines;
    qsizetype mPos = 0;
};

void addColor(QStringList& out, const QString& key, Color c) {
    out << key << QString::number(RedOf(c)) << QString::number(GreenOf(c)) << QString::number(BlueOf(c));
}
void addPort(QStringList& out, const QString& key, const SerialPortInfo& p) {
    // TextValueLine keeps a name with a line break from adding a fourth line, which would shift
    // everything after it.
    out << key << TextValueLine(p.mName) << TextValueLine(p.mInputDriver) << TextValueLine(p.mOutputDriver);
}
}  // namespace

QString BoolToStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Whatever is not one of the three accepted words is false, also an empty line or a word with a
// blank beside it.
bool StrToBool(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

// Reads the leading number and ignores what follows it: " -12px" gives -12. Text without a digit
// at that place gives 0, and so does an empty line.
int ReadInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // The stop also keeps the arithmetic within 64 bits: value is at most 2^32 before each
        // multiplication, however many digits follow. 99999999999 ends as INT_MAX, and with a
        // minus sign as INT_MIN.
        if (value > qint64(1) << 32) break;  // far beyond any Integer: clamped below
    }
    if (negative) value = -value;
    return static_cast<int>(qBound<qint64>(qint64(INT_MIN), value, qint64(INT_MAX)));
}

QString TextValueLine(const QString& text) {
    // A line break is the one thing a one-line value cannot hold; each
    // becomes a blank (CR LF counts as one), everything else stays as it is.
    QString out = text;
    // Must come first; otherwise the two single replacements would turn CR LF into two blanks.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QStringList SplitSettingsLines(const QByteArray& content) { return SettingsFile::Decode(content).lines; }

// ---------------------------------------------------------------------------

QString PreferClass::kSrcFontMac() { return KV7_TEXT("PreferClass.kSrcFontMac", "Monaco"); }

PreferClass::PreferClass(DefaultsOnly) { SetDefaults(); }

PreferClass::PreferClass() {
    // Defaults come first, so that a first run has a full set to write below. An existing file is
    // not read here: the object holds defaults until ReadData is called.
    SetDefaults();
    model3DPrefs().init();
    const QString folder = GetPreferFolder();
    if (!folder.isEmpty()) mFile = QDir(folder).filePath(kPrefFileName);
    mSettingsFile.setPath(mFile);
    if (!mFile.isEmpty() && !QFileInfo::exists(mFile)) WriteData();
}

void PreferClass::SetDefaults() {
    DefaultTextColor();
    DefaultTextFont();
    mETxERxBaudIndex = 4;
    mETxERxBaudValue = 19200;
    mMotorNumHelpTag = true;
    mMotorNumDistanceX = 0;
    mMotorNumDistanceY = 18;
    mMotorNumJointName = true;
    mLastZeroSettings.fill(100);
    mWirelessWriteSize = 1;
    mSpeechRecognitionONOFF = 1;
    mTouchSensorPort.fill(-1);
}

void PreferClass::DefaultTextColor() {
    mTextKeywords = MakeColor(0, 0, 255);
    mTextStrings = MakeColor(102, 0, 240);
    mTextNumbers = MakeColor(51, 102, 152);
    mTextMarker = MakeColor(0, 102, 51);
    mTextComments = MakeColor(128, 0, 0);
    mTextOperator = MakeColor(210, 86, 117);
    mTextValiable = MakeColor(128, 192, 128);
    mTextConditional = MakeColor(200, 128, 51);
    mTextNotice = MakeColor(231, 227, 31);
}

void PreferClass::DefaultTextFont() {
    mSrcTextFont = kSrcFontMac();
    // Copies the source font, which therefore has to be set before it.
    mHexTextFont = mSrcTextFont;
    mSrcTextSize = 14;
    mHexTextSize = 12;
}

// Creates the KV7Basic subfolder when needed, but not the base folder. The result is empty if the
// base is missing or if no folder is there after mkpath, for example because a plain file has that
// name. Callers take empty as having no place to save.
QString PreferClass::GetPreferFolder() {
    const QString base = GetTaviskPreferFolder();
    if (base.isEmpty() || !QFileInfo(base).isDir()) return {};
    QDir dir(base);
    dir.mkpath(QStringLiteral("KV7Basic"));
    const QString folder = dir.filePath(QStringLiteral("KV7Basic"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Each key written here needs an entry in kKeys with the same number of value lines in the same
// order, or the text cannot be read back.
QStringList PreferClass::SettingsLines() const {
    QStringList out;
    auto addInt = [&](const char* key, int v) { out << QLatin1String(key) << QString::number(v); };
    auto addBool = [&](const char* key, bool v) { out << QLatin1String(key) << BoolToStr(v); };
    auto addText = [&](const char* key, const QString& v) { out << QLatin1String(key) << TextValueLine(v); };

    addColor(out, QStringLiteral("TextBlack"), mTextBlack);
    addColor(out, QStringLiteral("TextComments"), mTextComments);
    addColor(out, QStringLiteral("TextConditional"), mTextConditional);
    addColor(out, QStringLiteral("TextKeywords"), mTextKeywords);
    addColor(out, QStringLiteral("TextMarker"), mTextMarker);
    addColor(out, QStringLiteral("TextNotice"), mTextNotice);
    addColor(out, QStringLiteral("TextNumbers"), mTextNumbers);
    addColor(out, QStringLiteral("TextOperator"), mTextOperator);
    addColor(out, QStringLiteral("TextStrings"), mTextStrings);
    addColor(out, QStringLiteral("TextValiable"), mTextValiable);
    // A port that is not set is left out, so reading the file back does not turn it into a port
    // with empty names.
    if (mPortInfo) addPort(out, QStringLiteral("SerialPort"), *mPortInfo);
    out << QStringLiteral("CmdWinPos") << QString::number(mCmdWinLeft) << QString::number(mCmdWinTop)
        << QString::number(mCmdWinWidth) << QString::number(mCmdWinHeight);
    // Base64 turns the binary page setup into a single line of plain characters.
    if (!mPageSetting.isEmpty()) out << QStringLiteral("PageSetting") << QString::fromLatin1(mPageSetting.toBase64());
    addText("SrcTextFont", mSrcTextFont);
    addInt("SrcTextSize", mSrcTextSize);
    addText("HexTextFont", mHexTextFont);
    addInt("HexTextSize", mHexTextSize);
    addBool("NotShowDiplomatic", mNotShowDiplomatic);
    addText("GamePadSelectDeviceName", rbPadModule::gGIM_SelectDeviceName);
    addText("GamePadSelectFileName", rbPadModule::gGIM_SelectFileName);
    addInt("GamePadSelectControl", rbPadModule::gGIM_SelectControl);
    if (mETxERxPortInfo) addPort(out, QStringLiteral("ETxERxSerialPort"), *mETxERxPortInfo);
    addInt("ETxERxBaudIndex", mETxERxBaudIndex);
    addInt("ETxERxBaudValue", mETxERxBaudValue);
    addBool("ETxERxXON", mETxERxXON);
    addBool("ETxERxCTS", mETxERxCTS);
    addBool("ETxERxDTR", mETxERxDTR);
    addInt("ConnectType", mConnectType);
    addInt("WirelessWriteSize", mWirelessWriteSize);
    addBool("NotAutoDisconnect", mNotAutoDisconnect);
    out << QStringLiteral("LastZeroSettings");
    // The reader takes 24 numbers for this key, so the length of the array and the count in kKeys
    // must change together.
    for (int v : mLastZeroSettings) out << QString::number(v);
    // The count line holds the last index, not the number of requests: three requests give 2 and
    // six lines, an empty list gives -1 and none. The data list sets the length; where the opcode
    // list is shorter, value() supplies an empty line and the pairs stay complete.
    const qsizetype n = mRBTReqestData.size() - 1;
    out << QStringLiteral("RBTReqests") << QString::number(n);
    for (qsizetype i = 0; i <= n; ++i) {
        out << TextValueLine(mRBTReqestOpcode.value(i)) << TextValueLine(mRBTReqestData.value(i));
    }
    addBool("MotorNumHelpTag", mMotorNumHelpTag);
    addInt("MotorNumDistanceX", mMotorNumDistanceX);
    addInt("MotorNumDistanceY", mMotorNumDistanceY);
    addBool("MotorNumJointName", mMotorNumJointName);
    addBool("MotorNumLimitValue", mMotorNumLimitValue);
    addBool("MotorNumOtherSide", mMotorNumOtherSide);
    addInt("SpeechRecognitionONOFF", mSpeechRecognitionONOFF);
    out << QStringLiteral("KVSpeechRecognition");
    for (bool v : mKVSpeechRecognition) out << BoolToStr(v);
    out << QStringLiteral("KVTouchSensor");
    for (int v : mTouchSensorPort) out << QString::number(v);
    addBool("CanLabelSort", mCanLabelSort);
    return out;
}

namespace {

// The keys the reader takes, each with its value lines (-1: the request
// list, whose count line says how many follow) and its store. The table is
// both the reader and the shape the settings guard checks and merges by.
struct Key {
    const char* key;
    int lines;
    // Has to consume as many lines as the entry states, because the next key is looked for where
    // it leaves the cursor. A plain function pointer allows only lambdas without captures. notes
    // may be null.
    void (*store)(PreferClass& p, LineCursor& c, SettingsNotes* notes);
};

using P = PreferClass;
using C = LineCursor;
using N = SettingsNotes;

const Key kKeys[] = {
    {"TextBlack", 3, [](P& p, C& c, N*) { p.mTextBlack = c.nextColor(); }},
    {"TextComments", 3, [](P& p, C& c, N*) { p.mTextComments = c.nextColor(); }},
    {"TextConditional", 3, [](P& p, C& c, N*) { p.mTextConditional = c.nextColor(); }},
    {"TextKeywords", 3, [](P& p, C& c, N*) { p.mTextKeywords = c.nextColor(); }},
    {"TextMarker", 3, [](P& p, C& c, N*) { p.mTextMarker = c.nextColor(); }},
    {"TextNotice", 3, [](P& p, C& c, N*) { p.mTextNotice = c.nextColor(); }},
    {"TextNumbers", 3, [](P& p, C& c, N*) { p.mTextNumbers = c.nextColor(); }},
    {"TextOperator", 3, [](P& p, C& c, N*) { p.mTextOperator = c.nextColor(); }},
    {"TextStrings", 3, [](P& p, C& c, N*) { p.mTextStrings = c.nextColor(); }},
    {"TextValiable", 3, [](P& p, C& c, N*) { p.mTextValiable = c.nextColor(); }},
    {"SerialPort", 3, [](P& p, C& c, N*) { p.mPortInfo = c.nextPort(); }},
    {"CmdWinPos", 4,
     [](P& p, C& c, N*) {
         p.mCmdWinLeft = c.nextInt();
         p.mCmdWinTop = c.nextInt();
         p.mCmdWinWidth = c.nextInt();
         p.mCmdWinHeight = c.nextInt();
     }},
    {"PageSetting", 1,
     [](P& p, C& c, N* notes) {
         // An invalid character makes the decoding fail as a whole, and the page setup held so far
         // is then kept instead of being replaced by half-decoded bytes.
         const auto decoded =
             QByteArray::fromBase64Encoding(c.next().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
         if (decoded) p.mPageSetting = *decoded;
         else if (notes)
             *notes << KV7_TEXT("PreferClass.kBadPageSetting", "the page setup on line %1 is not in Base64")
                           .arg(c.position());
     }},
    {"SrcTextFont", 1, [](P& p, C& c, N*) { p.mSrcTextFont = c.nextText(); }},
    {"SrcTextSize", 1, [](P& p, C& c, N*) { p.mSrcTextSize = c.nextInt(); }},
    {"HexTextFont", 1, [](P& p, C& c, N*) { p.mHexTextFont = c.nextText(); }},
    {"HexTextSize", 1, [](P& p, C& c, N*) { p.mHexTextSize = c.nextInt(); }},
    // TRUE only: "1" and "YES" do not hide the disclaimer.
    {"NotShowDiplomatic", 1,
     [](P& p, C& c, N*) { p.mNotShowDiplomatic = c.next().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }},
    {"GamePadSelectDeviceName", 1, [](P&, C& c, N*) { rbPadModule::gGIM_SelectDeviceName = c.nextText(); }},
    {"GamePadSelectFileName", 1, [](P&, C& c, N*) { rbPadModule::gGIM_SelectFileName = c.nextText(); }},
    {"GamePadSelectControl", 1, [](P&, C& c, N*) { rbPadModule::gGIM_SelectControl = c.nextInt(); }},
    {"ETxERxSerialPort", 3, [](P& p, C& c, N*) { p.mETxERxPortInfo = c.nextPort(); }},
    {"ETxERxBaudIndex", 1, [](P& p, C& c, N*) { p.mETxERxBaudIndex = c.nextInt(); }},
    {"ETxERxBaudValue", 1, [](P& p, C& c, N*) { p.mETxERxBaudValue = c.nextInt(); }},
    {"ETxERxXON", 1, [](P& p, C& c, N*) { p.mETxERxXON = c.nextBool(); }},
    {"ETxERxCTS", 1, [](P& p, C& c, N*) { p.mETxERxCTS = c.nextBool(); }},
    {"ETxERxDTR", 1, [](P& p, C& c, N*) { p.mETxERxDTR = c.nextBool(); }},
    {"ConnectType", 1, [](P& p, C& c, N*) { p.mConnectType = c.nextInt(); }},
    {"WirelessWriteSize", 1, [](P& p, C& c, N*) { p.mWirelessWriteSize = c.nextInt(); }},
    {"BlueSMiRF", 1,
     [](P& p, C& c, N*) {
         // SettingsLines does not write this key; it is only accepted on reading. A true value
         // selects connection type 2, a false one leaves the type alone, and a ConnectType further
         // down in the file overrides it.
         if (c.nextBool()) p.mConnectType = 2;
     }},
    {"NotAutoDisconnect", 1, [](P& p, C& c, N*) { p.mNotAutoDisconnect = c.nextBool(); }},
    {"LastZeroSettings", 24,
     [](P& p, C& c, N*) {
         for (int& v : p.mLastZeroSettings) v = c.nextInt();
     }},
    {"RBTReqests", -1,
     [](P& p, C& c, N*) {
         // Cleared first because the pairs are appended; a second list in the file thus replaces
         // the first.
         p.mRBTReqestOpcode.clear();
         p.mRBTReqestData.clear();
         // A count of 1 reads two pairs, -1 reads none. The 64-bit index lets the loop condition
         // become false even for a count of INT_MAX.
         const int n = c.nextInt();
         // The count comes from the file: the pairs end with the file, however large it claims to be.
         for (qint64 i = 0; i <= n && !c.atEnd(); ++i) {
             p.mRBTReqestOpcode << c.nextText();
             p.mRBTReqestData << c.nextText();
         }
     }},
    {"MotorNumHelpTag", 1, [](P& p, C& c, N*) { p.mMotorNumHelpTag = c.nextBool(); }},
    {"MotorNumDistanceX", 1, [](P& p, C& c, N*) { p.mMotorNumDistanceX = c.nextInt(); }},
    {"MotorNumDistanceY", 1, [](P& p, C& c, N*) { p.mMotorNumDistanceY = c.nextInt(); }},
    {"MotorNumJointName", 1, [](P& p, C& c, N*) { p.mMotorNumJointName = c.nextBool(); }},
    {"MotorNumLimitValue", 1, [](P& p, C& c, N*) { p.mMotorNumLimitValue = c.nextBool(); }},
    {"MotorNumOtherSide", 1, [](P& p, C& c, N*) { p.mMotorNumOtherSide = c.nextBool(); }},
    {"SpeechRecognitionONOFF", 1, [](P& p, C& c, N*) { p.mSpeechRecognitionONOFF = c.nextInt(); }},
    {"KVSpeechRecognition", 4,
     [](P& p, C& c, N*) {
         for (bool& v : p.mKVSpeechRecognition) v = c.nextBool();
     }},
    {"KVTouchSensor", 4,
     [](P& p, C& c, N*) {
         for (int& v : p.mTouchSensorPort) v = c.nextInt();
     }},
    {"CanLabelSort", 1, [](P& p, C& c, N*) { p.mCanLabelSort = c.nextBool(); }},
};

bool isKey(const QString& line, const char* key) { return line.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; }

// The robot-type records go to the 3D-model settings as they stand; only
// the two type indexes are brought into range first.
void storeXKey(const XKey& x, LineCursor& c) {
    QStringList values;
    for (int i = 0; i < x.lines && !c.atEnd(); ++i) values << c.next();
    const bool typeIndex = isKey(QLatin1String(x.key), "UboundRoboTypeX") || isKey(QLatin1String(x.key), "DefaultRoboTypeX");
    // An index of 9 becomes 3, and a line without a number becomes 0. If the file ended right
    // after the key there is no value to correct.
    if (typeIndex && !values.isEmpty())
        values[0] = QString::number(qBound(0, ReadInteger(values.at(0)), kRoboTypeCount - 1));
    model3DPrefs().handleXKey(QLatin1String(x.key), values);
}

}  // namespace

// Tells how many lines after the key at index at belong to it, or -1 if that line is no key. The
// index is not checked and must lie within the list.
int PreferClass::SettingsValueLines(const QStringList& lines, qsizetype at) {
    const QString& line = lines.at(at);
    for (const Key& k : kKeys) {
        if (!isKey(line, k.key)) continue;
        if (k.lines >= 0) return k.lines;
        // The request list: its count line, then count + 1 pairs (none below 0).
        const qint64 n = at + 1 < lines.size() ? ReadInteger(lines.at(at + 1)) : 0;
        // Count 2 gives 1 + 2 * 3 = 7 lines, count -1 gives 1. The sum is formed in 64 bits, where
        // a count of INT_MAX gives 4294967297, and is then cut to the int range.
        return int(qMin<qint64>(INT_MAX, 1 + (n < 0 ? 0 : 2 * (n + 1))));
    }
    for (const XKey& x : kXKeys)
        if (isKey(line, x.key)) return x.lines;
    return -1;
}

// Goes from key to key: each store moves the cursor past its values, so a value that looks like a
// key name is not taken for one. Keys that are absent leave their fields as they are, and a
// repeated key is stored again. After an unknown key its value lines are tried as keys one by one.
void PreferClass::ApplySettingsLines(const QStringList& lines, SettingsNotes* notes) {
    LineCursor c(lines);
    // Runs once even for an empty list; the empty key it then gets matches nothing.
    do {
        const QString key = c.next();
        const Key* found = nullptr;
        for (const Key& k : kKeys) {
            if (!isKey(key, k.key)) continue;
            found = &k;
            break;
        }
        if (found) {
            found->store(*this, c, notes);
            continue;
        }
        for (const XKey& x : kXKeys) {
            if (!isKey(key, x.key)) continue;
            storeXKey(x, c);
            break;
        }
        // Any other line is no key and is dropped by itself.
    } while (!c.atEnd());
}

SettingsValues PreferClass::settingsValues() {
    // Both functions capture this, so the result must not be used after the object is gone. The
    // third member stays empty here; recentValues puts its merge function there.
    return {[this] { return SettingsLines(); },
            [this](const QStringList& lines, SettingsNotes& notes) { ApplySettingsLines(lines, &notes); },
            {}};
}

void PreferClass::ReadData() {
    // Without a file the current values stay, the model settings are not read and the motor names
    // are not rebuilt.
    if (mFile.isEmpty() || !QFileInfo::exists(mFile)) return;
    mSettingsFile.setPath(mFile);
    mSettingsFile.read(settingsValues());
    Model3DPrefsHook& model = model3DPrefs();
    model.readModel3DPrefer();
    // Has to follow readModel3DPrefer: asked earlier, the model would give the names it had before
    // reading.
    for (int t = 0; t < kRoboTypeCount; ++t) SetMotorName(t, model.servoNames(t));
    model.accCalcSlop();
}

bool PreferClass::WriteSettingsFile() {
    if (mFile.isEmpty()) return false;
    mSettingsFile.setPath(mFile);
    return mSettingsFile.write(settingsValues());
}

bool PreferClass::WriteData() {
    if (mFile.isEmpty()) return false;
    bool written = false;
    try {
        // The result speaks for the settings file alone. If writeModel3DPrefer throws, the value
        // obtained here is still returned; if this call throws, the model settings are not written
        // and the result is false.
        written = WriteSettingsFile();
        model3DPrefs().writeModel3DPrefer();
    } catch (...) {
        platform::Log::error(QStringLiteral("WriteData"), kClassName);
    }
    return written;
}

void PreferClass::SetPortInfo(const SerialPortInfo& port) {
    mPortInfo = port;
    // Saves the whole set, so other changes held in memory go to the file together with the port.
    WriteData();
}

void PreferClass::SetETxERxPortInfo(const SerialPortInfo& port) {
    mETxERxPortInfo = port;
    WriteData();
}

namespace {
// The recent list in memory keeps its own entries; taking the other copy's
// lines adds the ones it lacks (on top, as any file opened), so neither
// copy's files are lost.
QStringList theirsAdded(const QStringList&, const QStringList&, const QStringList& theirs) { return theirs; }
}  // namespace

// added may be null; otherwise the flag must live as long as the result, because the second
// function keeps the pointer.
SettingsValues PreferClass::recentValues(bool* added) {
    return {[] { return RecentFileLines(gRecent.entries()); },
            [added](const QStringList& lines, SettingsNotes&) {
                for (const QString& line : lines) {
                    if (line.isEmpty() || !QDir::isAbsolutePath(line) || !QFileInfo::exists(line)) continue;
                    // push runs before the flag is worked out, since a short-circuit on a flag
                    // already true would skip the remaining files. Once true, the flag stays true.
                    const bool pushed = gRecent.push(line);
                    if (added) *added = pushed || *added;
                }
            },
            theirsAdded};
}

void PreferClass::WriteOpenRecent() {
    const QString folder = GetPreferFolder();
    if (folder.isEmpty()) return;
    mRecentFile.setPath(QDir(folder).filePath(kRecentFileName));
    mRecentFile.write(recentValues(nullptr));
}

void PreferClass::ReadOpenRecent() {
    const QString folder = GetPreferFolder();
    if (folder.isEmpty()) return;
    mRecentFile.setPath(QDir(folder).filePath(kRecentFileName));
    // The entries go into the list one by one and the file is rewritten once
    // at the end: the same file as a rewrite after each entry, but one write
    // (and at most one log line) per start. A damaged list is not rewritten
    // before the user works: it stays as it is until a file is opened.
    bool added = false;
    try {
        mRecentFile.read(recentValues(&added));
        // If no entry was taken in, for example because none of the listed files exists, the file
        // is left as it is.
        if (added && !mRecentFile.damaged()) WriteOpenRecent();
    } catch (...) {
        platform::Log::error(QStringLiteral("PushOpenRecent"), QStringLiteral("App"));
    }
}

// ---------------------------------------------------------------------------

namespace {
// Until the 3D-model library is installed: built-in names, type 0, no file.
class StandInModel3DPrefs : public Model3DPrefsHook {
public:
    void init() override {}
    void handleXKey(const QString&, const QStringList&) override {}
    void readModel3DPrefer() override {}
    void writeModel3DPrefer() override {}
    void accCalcSlop() override {}
    QStringList servoNames(int roboType) override {
        QStringList names;
        for (int s = 0; s < kServoCount; ++s) names << BuiltInServoName(roboType, s);
        return names;
    }
    int defaultRoboType() override { return 0; }
};
// Returns the variable itself, so that setModel3DPrefs can assign through it. As a local static it
// does not depend on the order in which globals are initialized.
Model3DPrefsHook*& installedHook() {
    static Model3DPrefsHook* h = nullptr;
    return h;
}
}  // namespace

Model3DPrefsHook& model3DPrefs() {
    static StandInModel3DPrefs standIn;
    return installedHook() ? *installedHook() : standIn;
}
void setModel3DPrefs(Model3DPrefsHook* hook) { installedHook() = hook; }

}  // namespace dazaRorirUtil
