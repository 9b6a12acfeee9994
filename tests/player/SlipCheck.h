#pragma once
// Whether a source the compiler took says and does what its object code
// does: the decompiled text word for word (spelling aside), and the runs of
// both in the player. The mutation test and the table of typed slips ask it.
#include <QString>

#include "GeneratedPrograms.h"
#include "SpellingCompare.h"
#include "decompiler/rbDecompile.h"
#include "support/CheckBuild.h"

namespace generated {

// What the slip may differ in as the compiler takes it: the decompiled text
// word for word, and the runs.
inline QString SlipFault(const QString& source, const CheckBuild& build, int ticks) {
    const QString decompiled = rbDecompile(build.block).SourceText();
    const QString words = spelling::Difference(source, decompiled);
    if (!words.isEmpty())
        return QStringLiteral("the decompiled text says otherwise\n%1\n--- source\n%2\n--- decompiled\n%3")
            .arg(words, QString(source).replace('\r', '\n'), QString(decompiled).replace('\r', '\n'));
    const Outcome asWritten = RunInPlayer(source, kRamBytes, ticks);
    const Outcome asDecompiled = RunInPlayer(decompiled, kRamBytes, ticks);
    // A run that fails (a RETURN the slip made reachable) fails alike, on its
    // own line. A loop the slip made long is cut off in both, where each has
    // come by then (a label costs the player a tick): what one has done, the
    // other has done first.
    const auto fault = [](const Outcome& o) { return o.fault.section(QStringLiteral(" at line "), 0, 0); };
    const bool sameEnd = asWritten.started && asDecompiled.started && asWritten.ended && asDecompiled.ended &&
                         fault(asWritten) == fault(asDecompiled) && asWritten.lcd == asDecompiled.lcd &&
                         asWritten.ram == asDecompiled.ram && asWritten.events == asDecompiled.events;
    const auto prefix = [](const QStringList& a, const QStringList& b) {
        const QStringList& shorter = a.size() <= b.size() ? a : b;
        const QStringList& longer = a.size() <= b.size() ? b : a;
        return longer.mid(0, shorter.size()) == shorter;
    };
    // What a run did by the cut: its outputs (the servo positions, last, are
    // where the cut found them) and the texts it showed.
    const auto outputs = [](const Outcome& o) { return o.events.mid(0, o.events.size() - 1); };
    const auto shown = [](const Outcome& o) { return o.lcd.split(QLatin1Char('|')).mid(0, o.lcd.count(QLatin1Char('|'))); };
    const bool cutAlike = asWritten.started && asDecompiled.started && !asWritten.ended && !asDecompiled.ended &&
                          asWritten.fault.isEmpty() && asDecompiled.fault.isEmpty() &&
                          prefix(outputs(asWritten), outputs(asDecompiled)) && prefix(shown(asWritten), shown(asDecompiled));
    // A long loop that one run ends in time and the other (a statement per
    // motor costs a tick each) does not: the cut one has done what the
    // ended one did first.
    const auto cutBefore = [&](const Outcome& cut, const Outcome& ended) {
        return cut.started && ended.started && !cut.ended && ended.ended && cut.fault.isEmpty() &&
               ended.fault.isEmpty() && outputs(ended).mid(0, outputs(cut).size()) == outputs(cut) &&
               shown(ended).mid(0, shown(cut).size()) == shown(cut);
    };
    const bool oneCut = cutBefore(asWritten, asDecompiled) || cutBefore(asDecompiled, asWritten);
    if (EndedAlike(asWritten, asDecompiled) || sameEnd || cutAlike || oneCut) return {};
    return Difference(asWritten, asDecompiled, source, decompiled);
}

}  // namespace generated
