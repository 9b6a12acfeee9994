#pragma once
// The program settings and their file "KV7Basic.Pref" in
// "<settings folder>/Tavisk Utilities/KV7Basic": key lines, each followed by a
// fixed number of value lines. The object in memory is the authority; the
// file is read once at start-up and rewritten whole at every WriteData.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "app/core/SettingsFile.h"
#include "link/SerialPortInfo.h"

namespace dazaRorirUtil {

// 24-bit RGB: red in bits 16..23, green 8..15, blue 0..7.
using Color = quint32;
constexpr Color MakeColor(int r, int g, int b) {
    return (static_cast<quint32>(r & 255) << 16) | (static_cast<quint32>(g & 255) << 8) | static_cast<quint32>(b & 255);
}
constexpr int RedOf(Color c) { return (c >> 16) & 255; }
constexpr int GreenOf(Color c) { return (c >> 8) & 255; }
constexpr int BlueOf(Color c) { return c & 255; }

class PreferClass {
public:
    // Defaults, the robot-type configuration reset, the file located; a first
    // start (no file yet) writes the defaults at once.
    PreferClass();
    // Defaults only: no configuration reset, no folder, no file. The program
    // holds one of these until the real settings are read, so the settings
    // object is never missing.
    struct DefaultsOnly {};
    explicit PreferClass(DefaultsOnly);

    // Reads the file through the settings guard (a damaged one is told and
    // kept), then the 3D-model settings file.
    void ReadData();
    // Writes the whole file through the settings guard (atomically; another
    // copy's changes since the read are kept), then the 3D-model settings
    // file. Returns false when the settings file could not be written.
    bool WriteData();
    // The settings file alone.
    bool WriteSettingsFile();
    void SetPortInfo(const SerialPortInfo& port);
    void SetETxERxPortInfo(const SerialPortInfo& port);
    // "…/Tavisk Utilities/KV7Basic", created when missing; empty when none.
    static QString GetPreferFolder();
    // The recent-file list "OpenRecent.prf" beside the settings file.
    void WriteOpenRecent();
    void ReadOpenRecent();

    // The file's lines for the settings as they stand (no line ends).
    QStringList SettingsLines() const;
    // Stores the records found in the lines (the tolerant reader); what it
    // cannot take is noted for the damage notice.
    void ApplySettingsLines(const QStringList& lines, SettingsNotes* notes = nullptr);
    // The file's records: the value lines after the key line at `at`, -1
    // for no key.
    static int SettingsValueLines(const QStringList& lines, qsizetype at);

    static QString kSrcFontMac();

    // --- fields (other subsystems read and set them directly) ---
    Color mTextKeywords = 0;
    Color mTextStrings = 0;
    Color mTextNumbers = 0;
    Color mTextMarker = 0;
    Color mTextComments = 0;
    Color mTextOperator = 0;
    Color mTextValiable = 0;
    Color mTextBlack = 0;
    Color mTextConditional = 0;
    Color mTextNotice = 0;
    // A remembered port is only a name: the controller link opens only a
    // port that the system lists or that the user chooses.
    std::optional<SerialPortInfo> mPortInfo;
    QString mFile;  // the settings file; empty when there is no settings folder
    int mCmdWinLeft = 0;
    int mCmdWinTop = 0;
    int mCmdWinWidth = 0;
    int mCmdWinHeight = 0;
    QByteArray mPageSetting;  // the page set-up as the code window stores it; empty: none
    QString mHexTextFont;
    int mHexTextSize = 0;
    QString mSrcTextFont;
    int mSrcTextSize = 0;
    bool mNotShowDiplomatic = false;
    std::optional<SerialPortInfo> mETxERxPortInfo;
    int mETxERxBaudIndex = 0;
    bool mETxERxXON = false;
    bool mETxERxCTS = false;
    bool mETxERxDTR = false;
    int mETxERxBaudValue = 0;
    bool mNotAutoDisconnect = false;
    std::array<int, 24> mLastZeroSettings{};
    int mConnectType = 0;  // 0 direct serial, 1 wireless module, 2 Bluetooth modem
    int mWirelessWriteSize = 0;
    QStringList mRBTReqestOpcode;
    QStringList mRBTReqestData;
    bool mMotorNumHelpTag = false;
    int mMotorNumDistanceX = 0;
    int mMotorNumDistanceY = 0;
    bool mMotorNumOtherSide = false;
    bool mMotorNumLimitValue = false;
    bool mMotorNumJointName = false;
    std::array<bool, 4> mKVSpeechRecognition{};
    int mSpeechRecognitionONOFF = 0;
    std::array<int, 4> mTouchSensorPort{};
    bool mCanLabelSort = false;

private:
    void DefaultTextColor();
    void DefaultTextFont();
    void SetDefaults();
    SettingsValues settingsValues();
    static SettingsValues recentValues(bool* added);

    // A settings file is a few kilobytes; anything far larger is not ours.
    static constexpr qint64 kMaxSettingsFileSize = 16 * 1024 * 1024;
    SettingsFile mSettingsFile{{kMaxSettingsFileSize, &PreferClass::SettingsValueLines}};
    SettingsFile mRecentFile{{kMaxSettingsFileSize, {}}};
};

// --- value forms of the settings files ---
QString BoolToStr(bool value);
// True for "TRUE", "1" or "YES", letter case ignored.
bool StrToBool(const QString& text);
// The number the text begins with (after blanks, with an optional sign); 0 otherwise.
int ReadInteger(const QString& text);
// A text value as its settings line: the text unchanged, except that each
// line break (CR LF, CR or LF) becomes a blank, so a value can never shift
// the keys after it. The reader takes every value line as it stands.
QString TextValueLine(const QString& text);
// Splits file text at CR, LF and CR LF as the settings guard does (text
// that is not UTF-8 read as Shift-JIS, a line without its end left out).
QStringList SplitSettingsLines(const QByteArray& content);

// The program settings; exists (with defaults) from program start on.
extern std::unique_ptr<PreferClass> gPref;
PreferClass& Pref();

}  // namespace dazaRorirUtil
