/*
 * Turns an infrared key press into either a controller frame or input for a simulated program.
 * Choose sets the target, remote ID and variable, and KeyAction reads them to route the key. The
 * ten slots are global state: KeyAction fills them in simulation, REMOCON empties them one at a
 * time as they are read, and armClear asks for the later clearing of the rest.
 */
#include "remote/IRRemModule.h"
#include "platform/Localization.h"

namespace remote {

namespace IRRemModule {

std::array<int, 10> gRemValue{};

int REMOCON(int i) {
    if (i < 0 || i >= int(gRemValue.size())) return 0;
    const int v = gRemValue[i];
    // Reading uses the key up: a second read of this slot gives 0 until the next Fill, while the
    // other slots keep theirs.
    gRemValue[i] = 0;
    return v;
}

void Fill(int key) { gRemValue.fill(key); }
void Clear() { gRemValue.fill(0); }

}  // namespace IRRemModule

const char* const kRemoconMenu[15] = {"Simulation",  "Communication", "-",           "ID=1",        "ID=2",
                                      "ID=3",        "ID=4",          "#1 variable", "#2 variable", "#3 variable",
                                      "#4 variable", "#5 variable",   "#6 variable", "#7 variable", "#8 variable"};

QByteArray IRFrame(int key, int id, int variable) {
    // Packs ID and key into one number, 1 to 128 for valid input: key 5 with ID 3 gives 5 + 64 =
    // 69.
    const int c = key + 32 * (id - 1);
    QByteArray frame;
    if (variable <= 1) {
        // Within the valid ranges this is just key 32 with ID 4, which gives 128 and goes out as
        // FF 80.
        if (c > 127) frame.append(char(0xFF));
        frame.append(char(c));
    } else {
        // A one-byte memory write (F8 Lo Hi Da) at 0140h + variable - 1.
        frame.append(char(0xF8)).append(char(0x40 + variable - 1)).append(char(0x01)).append(char(c));
    }
    return frame;
}

void RemoconLogic::KeyAction(int key) {
    // The slots stay untouched on this path. The remote ID matters here alone, as simulate gets
    // just the key and the variable.
    if (mRemType == 0) {
        if (mTargets.excute) mTargets.excute(IRFrame(key, mRemID, mRemNum));
        return;
    }
    if (mTargets.simulate) mTargets.simulate(key, mRemNum);
    // The slots get the key too, so a program's REMOCON(n) and AD(7) see it
    // once each until the clear empties them.
    IRRemModule::Fill(key);
    if (mTargets.armClear) mTargets.armClear();
}

// Matches the untranslated names, not the text RemoconEntryText gives. The length tests come
// before the indexing; "-" or "ID=5" changes nothing and returns false.
bool RemoconLogic::Choose(const QString& entry) {
    if (entry == QLatin1String("Simulation")) {
        mRemType = 1;
    } else if (entry == QLatin1String("Communication")) {
        mRemType = 0;
    } else if (entry.size() == 4 && entry.startsWith(QLatin1String("ID=")) && entry[3] >= u'1' && entry[3] <= u'4') {
        mRemID = entry[3].digitValue();
    } else if (entry.size() == 11 && entry[0] == u'#' && entry.endsWith(QLatin1String(" variable")) &&
               entry[1] >= u'1' && entry[1] <= u'8') {
        mRemNum = entry[1].digitValue();
    } else {
        return false;
    }
    return true;
}

QString RemoconEntryText(const QString& entry) {
    if (entry == QLatin1String("Simulation")) return KV7_TEXT("RemoconWindow.kSimulation", "Simulation");
    if (entry == QLatin1String("Communication")) return KV7_TEXT("RemoconWindow.kCommunication", "Communication");
    // Ten characters are not the number, "#" and " variable", so the 11 characters of "#3
    // variable" leave "3".
    if (entry.startsWith(QLatin1Char('#')) && entry.endsWith(QLatin1String(" variable")))
        return KV7_TEXT("RemoconWindow.kVariable", "#%1 variable").arg(entry.mid(1, entry.size() - 10));
    return entry;
}

QString RemoconLogic::SetSettingText() const {
    return RemoconEntryText(mRemType == 1 ? QStringLiteral("Simulation") : QStringLiteral("Communication")) + u'\n' +
           QStringLiteral("ID=%1").arg(mRemID) + u'\n' + RemoconEntryText(QStringLiteral("#%1 variable").arg(mRemNum));
}

}  // namespace remote
