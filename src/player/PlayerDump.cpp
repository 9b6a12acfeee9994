// Readable forms of a parse, for tests and for looking at what the player
// made of a source.
#include "player/rbSrcPlayerClass.h"

QStringList rbSrcPlayerClass::DumpLines() const {
    QStringList out;
    for (const rbLineDataClass& l : mLine) out.append(QStringLiteral("%1: %2").arg(l.n).arg(l.s));
    return out;
}

// "index word" for each record, then "(operand|operand...)" when it has
// operands, "->jump" when it links somewhere and ":" for a label.
QStringList rbSrcPlayerClass::DumpCommands() const {
    QStringList out;
    for (qsizetype i = 1; i < mCmd.size(); ++i) {
        const rbLinePlayerClass* r = mCmd.at(i).get();
        if (!r) {
            out.append(QStringLiteral("%1 -").arg(i));
            continue;
        }
        QString t = QStringLiteral("%1 %2").arg(i).arg(r->mCmd);
        if (r->mMarker) t += QLatin1Char(':');
        if (r->PrmCount() > 0) t += QLatin1Char('(') + r->mPrm.mid(1).join(QLatin1Char('|')) + QLatin1Char(')');
        if (r->mJump != 0) t += QStringLiteral("->%1").arg(r->mJump);
        out.append(t);
    }
    return out;
}
