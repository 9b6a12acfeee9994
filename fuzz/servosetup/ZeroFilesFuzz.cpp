// Any bytes as a zero-point settings file and as a Kinetrax data file: no
// crash, no hang, and a file without the settings' keys changes nothing.
#include "app/core/PreferClass.h"
#include "platform/SpecialFolders.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/ZeroText.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

const servosetup::KV7ZeroPreferClass& defaults() {
    // No settings folder: the object keeps its defaults and touches no file.
    static const servosetup::KV7ZeroPreferClass d = [] {
        // A folder under a device: it cannot be made, not even by root.
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, QStringLiteral("/dev/null/kv7"));
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, QStringLiteral("/dev/null/kv7"));
        return servosetup::KV7ZeroPreferClass();
    }();
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    servosetup::KV7ZeroPreferClass pref = defaults();
    const QStringList lines = dazaRorirUtil::SplitSettingsLines(bytes);
    pref.ApplyLines(lines);
    const bool keyed = lines.contains(QStringLiteral("SettingType")) ||
                       lines.contains(QStringLiteral("ZeroSettingPicX")) ||
                       lines.contains(QStringLiteral("ZeroPoseX"));
    if (!keyed && pref.Lines() != defaults().Lines()) std::abort();
    if (pref.Lines().size() != servosetup::KV7ZeroPreferClass::kLineCount) std::abort();
    for (int t = 0; t < 4; ++t) pref.CustomPicturePath(t);

    const int w = size > 0 ? 1 + data[0] * 3 : 470;
    for (const servosetup::KinetraxPlace& p : servosetup::ReadKinetraxPlaces(bytes, w, 540)) {
        if (p.channel < 0 || p.channel > 23 || p.left <= 0 || p.left >= w || p.top <= 0 || p.top >= 540)
            std::abort();
    }
    return 0;
}
