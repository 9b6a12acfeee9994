/*
 * Turns the link settings into text lines and back. toLines writes each key followed by its value
 * lines; readKey handles the key at one position and returns how many lines it used, and fromLines
 * walks the list by those counts. Settings that the lines do not mention keep their defaults.
 */
#include "link/LinkSettings.h"

#include "platform/Log.h"

namespace {

const QString kSerialPort = QStringLiteral("SerialPort");
const QString kConnectType = QStringLiteral("ConnectType");
const QString kWirelessWriteSize = QStringLiteral("WirelessWriteSize");
const QString kNotAutoDisconnect = QStringLiteral("NotAutoDisconnect");
// Read but not written: a true value selects kBlueSMiRF, which toLines then stores under
// ConnectType.
const QString kLegacyBlueSMiRF = QStringLiteral("BlueSMiRF");

bool readBool(const QString& value) {
    const QString v = value.trimmed().toUpper();
    return v == QLatin1String("TRUE") || v == QLatin1String("1") || v == QLatin1String("YES");
}

// An integer value line; `fallback` (logged) when it is not a number or out of range.
int readInt(const QString& key, const QString& value, int low, int high, int fallback) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (ok && v >= low && v <= high) return v;
    platform::Log::SetLog(QStringLiteral("Settings: %1 \"%2\" is not in %3 to %4; %5 is used")
                              .arg(key, value)
                              .arg(low)
                              .arg(high)
                              .arg(fallback));
    // An out-of-range number is not moved to the nearest bound: a write size of 20 gives 1, not
    // 16.
    return fallback;
}

}  // namespace

QStringList LinkSettings::toLines() const {
    QStringList out;
    if (mPortInfo) {
        out << kSerialPort << mPortInfo->mName << mPortInfo->mInputDriver << mPortInfo->mOutputDriver;
    }
    out << kConnectType << QString::number(mConnectType);
    out << kWirelessWriteSize << QString::number(mWirelessWriteSize);
    out << kNotAutoDisconnect << (mNotAutoDisconnect ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return out;
}

int LinkSettings::readKey(const QStringList& lines, int index) {
    if (index < 0 || index >= lines.size()) return 0;
    const QString& key = lines[index];
    // Lines after the key: in a list of 5 with the key at index 2, 2 are left, too few for the
    // three of SerialPort.
    const int left = static_cast<int>(lines.size()) - index - 1;
    const auto truncated = [&](int needed) {
        if (left >= needed) return false;
        platform::Log::SetLog(QStringLiteral("Settings: %1 has no value; ignored").arg(key));
        return true;
    };
    if (key == kSerialPort) {
        // Uses up the rest of the list, so leftover value lines are not tried as keys.
        if (truncated(3)) return static_cast<int>(lines.size()) - index;
        SerialPortInfo info;
        info.mName = lines[index + 1];
        info.mInputDriver = lines[index + 2];
        info.mOutputDriver = lines[index + 3];
        // An empty name means no port, and also drops one set by an earlier entry.
        if (info.mName.isEmpty()) mPortInfo.reset();
        else mPortInfo = info;
        return 4;
    }
    if (key == kConnectType || key == kWirelessWriteSize || key == kNotAutoDisconnect ||
        key == kLegacyBlueSMiRF) {
        if (truncated(1)) return static_cast<int>(lines.size()) - index;
        const QString& value = lines[index + 1];
        if (key == kConnectType) mConnectType = readInt(key, value, kDirect, kBlueSMiRF, kDirect);
        else if (key == kWirelessWriteSize)
            mWirelessWriteSize = readInt(key, value, kMinWirelessWriteSize, kMaxWirelessWriteSize, 1);
        else if (key == kNotAutoDisconnect) mNotAutoDisconnect = readBool(value);
        else if (readBool(value)) mConnectType = kBlueSMiRF;
        return 2;
    }
    return 0;
}

LinkSettings LinkSettings::fromLines(const QStringList& lines) {
    LinkSettings s;
    for (int i = 0; i < lines.size();) {
        const int used = s.readKey(lines, i);
        // Steps over an unknown line, for which readKey returns 0; without the 1 the loop would
        // never end.
        i += used > 0 ? used : 1;
    }
    return s;
}
