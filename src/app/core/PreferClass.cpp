#include "app/core/PreferClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "app/core/GamePadChoice.h"
#include "app/core/Model3DPrefsHook.h"
#include "app/core/MotorNames.h"
#include "app/core/RecentFiles.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SaveFile.h"

namespace rbPadModule {
QString gGIM_SelectDeviceName;
QString gGIM_SelectFileName;
int gGIM_SelectControl = 0;
}  // namespace rbPadModule

namespace dazaRorirUtil {

std::unique_ptr<PreferClass> gPref;

PreferClass& Pref() {
    if (!gPref) gPref = std::make_unique<PreferClass>(PreferClass::DefaultsOnly{});
    return *gPref;
}

namespace {
const QString kPrefFileName = QStringLiteral("KV7Basic.Pref");
const QString kRecentFileName = QStringLiteral("OpenRecent.prf");
const QString kClassName = QStringLiteral("PreferClass");
// A settings file is a few kilobytes; anything far larger is not ours.
constexpr qint64 kMaxSettingsFileSize = 16 * 1024 * 1024;

// Robot-type records of the 3D-model settings that this file also accepts
// on reading, with their number of value lines.
struct XKey {
    const char* key;
    int lines;
};
constexpr XKey kXKeys[] = {
    {"UboundRoboTypeX", 1},  {"DefaultRoboTypeX", 1},         {"RoboNnameX", 4},
    {"HasDefaultStandardDataX", 4 * 53}, {"HasDefaultDirectDataX", 4 * 98}, {"AccelometerSimulatorX2", 4 * 8},
};

class LineCursor {
public:
    explicit LineCursor(const QStringList& lines) : mLines(lines) {}
    bool atEnd() const { return mPos >= mLines.size(); }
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
    out << key << TextValueLine(p.mName) << TextValueLine(p.mInputDriver) << TextValueLine(p.mOutputDriver);
}
}  // namespace

QString BoolToStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

bool StrToBool(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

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
        if (value > qint64(1) << 32) break;  // far beyond any Integer: clamped below
    }
    if (negative) value = -value;
    return static_cast<int>(qBound<qint64>(qint64(INT_MIN), value, qint64(INT_MAX)));
}

QString TextValueLine(const QString& text) {
    // A line break is the one thing a one-line value cannot hold; each
    // becomes a blank (CR LF counts as one), everything else stays as it is.
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QStringList SplitSettingsLines(const QByteArray& content) {
    const QString text = QString::fromUtf8(content);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

bool WriteLinesAtomically(const QString& path, const QStringList& lines, const QString& method,
                          const QString& className) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += l.toUtf8();
        bytes += '\n';
    }
    // A file that cannot be written (a read-only settings folder) fails at
    // every write of the run; it is reported once, not at every write.
    static QSet<QString> failing;
    if (platform::SaveFileAtomically(path, bytes)) {
        failing.remove(path);
        return true;
    }
    if (!failing.contains(path)) {
        failing.insert(path);
        platform::Log::error(method, className);
    }
    return false;
}

// ---------------------------------------------------------------------------

QString PreferClass::kSrcFontMac() { return KV7_TEXT("PreferClass.kSrcFontMac", "Monaco"); }

PreferClass::PreferClass(DefaultsOnly) { SetDefaults(); }

PreferClass::PreferClass() {
    SetDefaults();
    model3DPrefs().init();
    const QString folder = GetPreferFolder();
    if (!folder.isEmpty()) mFile = QDir(folder).filePath(kPrefFileName);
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
    mHexTextFont = mSrcTextFont;
    mSrcTextSize = 14;
    mHexTextSize = 12;
}

QString PreferClass::GetPreferFolder() {
    const QString base = GetTaviskPreferFolder();
    if (base.isEmpty() || !QFileInfo(base).isDir()) return {};
    QDir dir(base);
    dir.mkpath(QStringLiteral("KV7Basic"));
    const QString folder = dir.filePath(QStringLiteral("KV7Basic"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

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
    if (mPortInfo) addPort(out, QStringLiteral("SerialPort"), *mPortInfo);
    out << QStringLiteral("CmdWinPos") << QString::number(mCmdWinLeft) << QString::number(mCmdWinTop)
        << QString::number(mCmdWinWidth) << QString::number(mCmdWinHeight);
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
    for (int v : mLastZeroSettings) out << QString::number(v);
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

void PreferClass::ApplySettingsLines(const QStringList& lines) {
    LineCursor c(lines);
    do {
        const QString key = c.next();
        auto is = [&](const char* k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (is("TextBlack")) mTextBlack = c.nextColor();
        else if (is("TextComments")) mTextComments = c.nextColor();
        else if (is("TextConditional")) mTextConditional = c.nextColor();
        else if (is("TextKeywords")) mTextKeywords = c.nextColor();
        else if (is("TextMarker")) mTextMarker = c.nextColor();
        else if (is("TextNotice")) mTextNotice = c.nextColor();
        else if (is("TextNumbers")) mTextNumbers = c.nextColor();
        else if (is("TextOperator")) mTextOperator = c.nextColor();
        else if (is("TextStrings")) mTextStrings = c.nextColor();
        else if (is("TextValiable")) mTextValiable = c.nextColor();
        else if (is("SerialPort")) mPortInfo = c.nextPort();
        else if (is("CmdWinPos")) {
            mCmdWinLeft = c.nextInt();
            mCmdWinTop = c.nextInt();
            mCmdWinWidth = c.nextInt();
            mCmdWinHeight = c.nextInt();
        } else if (is("PageSetting")) {
            const auto decoded = QByteArray::fromBase64Encoding(c.next().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) mPageSetting = *decoded;
            else platform::Log::error(QStringLiteral("PageSetting"), kClassName);
        } else if (is("SrcTextFont")) mSrcTextFont = c.nextText();
        else if (is("SrcTextSize")) mSrcTextSize = c.nextInt();
        else if (is("HexTextFont")) mHexTextFont = c.nextText();
        else if (is("HexTextSize")) mHexTextSize = c.nextInt();
        else if (is("NotShowDiplomatic")) mNotShowDiplomatic = c.next().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        else if (is("GamePadSelectDeviceName")) rbPadModule::gGIM_SelectDeviceName = c.nextText();
        else if (is("GamePadSelectFileName")) rbPadModule::gGIM_SelectFileName = c.nextText();
        else if (is("GamePadSelectControl")) rbPadModule::gGIM_SelectControl = c.nextInt();
        else if (is("ETxERxSerialPort")) mETxERxPortInfo = c.nextPort();
        else if (is("ETxERxBaudIndex")) mETxERxBaudIndex = c.nextInt();
        else if (is("ETxERxBaudValue")) mETxERxBaudValue = c.nextInt();
        else if (is("ETxERxXON")) mETxERxXON = c.nextBool();
        else if (is("ETxERxCTS")) mETxERxCTS = c.nextBool();
        else if (is("ETxERxDTR")) mETxERxDTR = c.nextBool();
        else if (is("ConnectType")) mConnectType = c.nextInt();
        else if (is("WirelessWriteSize")) mWirelessWriteSize = c.nextInt();
        else if (is("BlueSMiRF")) {
            if (c.nextBool()) mConnectType = 2;
        } else if (is("NotAutoDisconnect")) mNotAutoDisconnect = c.nextBool();
        else if (is("LastZeroSettings")) {
            for (int& v : mLastZeroSettings) v = c.nextInt();
        } else if (is("RBTReqests")) {
            mRBTReqestOpcode.clear();
            mRBTReqestData.clear();
            const int n = c.nextInt();
            // The count comes from the file: the pairs end with the file, however large it claims to be.
            for (qint64 i = 0; i <= n && !c.atEnd(); ++i) {
                mRBTReqestOpcode << c.nextText();
                mRBTReqestData << c.nextText();
            }
        } else if (is("MotorNumHelpTag")) mMotorNumHelpTag = c.nextBool();
        else if (is("MotorNumDistanceX")) mMotorNumDistanceX = c.nextInt();
        else if (is("MotorNumDistanceY")) mMotorNumDistanceY = c.nextInt();
        else if (is("MotorNumJointName")) mMotorNumJointName = c.nextBool();
        else if (is("MotorNumLimitValue")) mMotorNumLimitValue = c.nextBool();
        else if (is("MotorNumOtherSide")) mMotorNumOtherSide = c.nextBool();
        else if (is("SpeechRecognitionONOFF")) mSpeechRecognitionONOFF = c.nextInt();
        else if (is("KVSpeechRecognition")) {
            for (bool& v : mKVSpeechRecognition) v = c.nextBool();
        } else if (is("KVTouchSensor")) {
            for (int& v : mTouchSensorPort) v = c.nextInt();
        } else if (is("CanLabelSort")) mCanLabelSort = c.nextBool();
        else {
            for (const XKey& x : kXKeys) {
                if (!is(x.key)) continue;
                QStringList values;
                for (int i = 0; i < x.lines && !c.atEnd(); ++i) values << c.next();
                const bool typeIndex = is("UboundRoboTypeX") || is("DefaultRoboTypeX");
                if (typeIndex && !values.isEmpty()) {
                    values[0] = QString::number(qBound(0, ReadInteger(values.at(0)), kRoboTypeCount - 1));
                }
                model3DPrefs().handleXKey(QLatin1String(x.key), values);
                break;
            }
            // Any other line is no key and is dropped by itself.
        }
    } while (!c.atEnd());
}

void PreferClass::ReadData() {
    if (mFile.isEmpty() || !QFileInfo::exists(mFile)) return;
    QFile file(mFile);
    if (file.size() > kMaxSettingsFileSize) {
        platform::Log::error(QStringLiteral("ReadData"), kClassName);
    } else if (file.open(QIODevice::ReadOnly)) {
        ApplySettingsLines(SplitSettingsLines(file.readAll()));
        file.close();
    }
    Model3DPrefsHook& model = model3DPrefs();
    model.readModel3DPrefer();
    for (int t = 0; t < kRoboTypeCount; ++t) SetMotorName(t, model.servoNames(t));
    model.accCalcSlop();
}

bool PreferClass::WriteData() {
    if (mFile.isEmpty()) return false;
    bool written = false;
    try {
        written = WriteLinesAtomically(mFile, SettingsLines(), QStringLiteral("WriteData"), kClassName);
        model3DPrefs().writeModel3DPrefer();
    } catch (...) {
        platform::Log::error(QStringLiteral("WriteData"), kClassName);
    }
    return written;
}

void PreferClass::SetPortInfo(const SerialPortInfo& port) {
    mPortInfo = port;
    WriteData();
}

void PreferClass::SetETxERxPortInfo(const SerialPortInfo& port) {
    mETxERxPortInfo = port;
    WriteData();
}

void PreferClass::WriteOpenRecent() {
    const QString folder = GetPreferFolder();
    if (folder.isEmpty()) return;
    WriteLinesAtomically(QDir(folder).filePath(kRecentFileName), RecentFileLines(gRecent.entries()),
                         QStringLiteral("WriteOpenRecent"), kClassName);
}

void PreferClass::ReadOpenRecent() {
    const QString folder = GetPreferFolder();
    if (folder.isEmpty()) return;
    QFile file(QDir(folder).filePath(kRecentFileName));
    if (!file.exists() || file.size() > kMaxSettingsFileSize || !file.open(QIODevice::ReadOnly)) return;
    const QStringList lines = SplitSettingsLines(file.readAll());
    file.close();
    // The entries go into the list one by one and the file is rewritten once
    // at the end: the same file as a rewrite after each entry, but one write
    // (and at most one log line) per start.
    bool added = false;
    try {
        for (const QString& line : lines) {
            if (line.isEmpty() || !QDir::isAbsolutePath(line) || !QFileInfo::exists(line)) continue;
            added = gRecent.push(line) || added;
        }
        if (added) WriteOpenRecent();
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
