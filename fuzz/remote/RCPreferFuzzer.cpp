// Arbitrary bytes as the remote-control settings file: no crash, the written
// form always has its 38 lines, and a key block missing from the input keeps
// the defaults.
#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "platform/SpecialFolders.h"
#include "remote/KV7ControllerRCPreferClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The settings folder lives in a temporary folder, never the user's.
    static QTemporaryDir dir;
    static const bool pointed = [] {
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, dir.path());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, dir.path());
        return true;
    }();
    (void)pointed;
    remote::KV7ControllerRCPreferClass prefer;
    prefer.ApplyBytes(bytes);
    if (prefer.Lines().size() != 38) std::abort();
    if (!bytes.contains("ButtonKey") && prefer.mButtonKey[16] != QLatin1String("0")) std::abort();
    if (!bytes.contains("ControllerType") && prefer.mControllerType != 1) std::abort();
    remote::KV7ControllerRCPreferClass again;
    again.ApplyLines(prefer.Lines());
    if (again.Lines() != prefer.Lines()) std::abort();
    return 0;
}
