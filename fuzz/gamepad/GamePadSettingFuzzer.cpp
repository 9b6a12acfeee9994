// Arbitrary bytes as a game-pad setting file, through both readers and into
// a mapping on a fake device: no crash, no hang, and a damaged file's note
// names its line. An input that starts with FF n is a rule text repeated
// 2^(n mod 13) times behind a fixed header ('#' in it becomes the repeat's
// number), so that the run reaches settings of thousands of names (more
// would slow the instrumented run to a few inputs a minute).
#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"

namespace {

QByteArray settingOf(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size < 2 || data[0] != 0xFF) return input;
    const int repeats = 1 << (data[1] % 13);
    const QByteArray rule = input.mid(2);
    QByteArray file = "DeviceName\nPad\nElementCount\n2\nElementName\nAxis 0\nElementName\nButton 0\nPadCount\n" +
                      QByteArray::number(repeats) + '\n';
    file.reserve(file.size() + repeats * (rule.size() + 8));
    for (int i = 0; i < repeats; ++i) file += QByteArray(rule).replace('#', QByteArray::number(i));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = settingOf(data, size);
    const gamepad::PadEditorRead editor = gamepad::ReadPadSettingForEditor(bytes, 7);
    // Every note names the line it is about: a count or mask ("line 7: the
    // count ..."), a cut last line ("it ends in the middle of line 9") or
    // bytes not in the file's encoding ("lines 3, 5 and 8 not in UTF-8").
    static const QRegularExpression namesALine(QStringLiteral("\\blines? \\d"));
    if (!editor.problem.isEmpty() && !namesALine.match(editor.problem).hasMatch()) std::abort();
    if (editor.rules.size() > bytes.count('\n') + bytes.count('\r') + 1) std::abort();
    QString problem;
    const auto rules = gamepad::ReadPadSettingRules(bytes, &problem);
    if (rules.size() != editor.rules.size()) std::abort();

    static const auto manager = [] {
        auto m = std::make_shared<gamepad::FakeManager>();
        auto pad = std::make_shared<gamepad::FakeDevice>(QStringLiteral("Pad"));
        pad->add(QStringLiteral("Axis 0"), 1023);
        pad->add(QStringLiteral("Button 0"), 1);
        m->devices.append(pad);
        gamepad::GameInputManager::SetFactory([m] { return m; });
        return m;
    }();
    (void)manager;
    QTemporaryFile file;
    if (!file.open()) return 0;
    file.write(bytes);
    file.flush();
    gamepad::rbPadMgrClass mapping(file.fileName(), QStringLiteral("Pad"), true);
    mapping.GetNumber();
    for (const QString& name : mapping.mVarNum) mapping.GetNumber(name);
    return 0;
}
