// Third stage of the parse: the group operands of MOVE, ZERO, DIR, INIT and
// GETMOTORSET become one table of 24 channel values, and consecutive lines of
// the same command that name different groups join into one statement, so
// the four lines of a motion run as one move of all servos.
#include "compiler/codegen/InstructionSet.h"
#include "player/PlayerText.h"
#include "player/PlayerWords.h"
#include "player/rbSrcPlayerClass.h"

using namespace playertext;

namespace {

QString GroupOf(const rbLinePlayerClass& r) { return r.mPrm.size() > 1 ? r.mPrm.at(1) : QString(); }

bool IsGroupName(const QString& p) { return p.startsWith(QLatin1Char('G'), Qt::CaseInsensitive); }

const mrc3024::MotorGroup* FindGroup(const QString& name) {
    for (const mrc3024::MotorGroup& g : mrc3024::kMotorGroups)
        if (name.compare(QLatin1String(g.name.data(), qsizetype(g.name.size())), Qt::CaseInsensitive) == 0) return &g;
    return nullptr;
}

// Value operands from `firstOperand` on go to channels `firstChannel` on,
// at most `count` of them; channels from 24 on are outside the player's
// table. A DIR gives every channel of its count a direction, as the compiled
// DIR does (a missing or empty value is 0); other statements give a channel
// no value where they have none. A value is a whole number: one with a
// fraction is refused, as the compiler refuses it.
void WriteValues(const rbLinePlayerClass& q, int firstOperand, int firstChannel, int count, rbLinePlayerClass& into) {
    const bool every = playerwords::WordOf(q.mCmd) == playerwords::DIR;
    const int values = every ? count : std::min<int>(count, int(q.mPrm.size()) - firstOperand);
    for (int k = 0; k < values; ++k) {
        const int c = firstChannel + k;
        if (c >= rbSrcPlayerClass::kChannels) break;
        const QString text = q.mPrm.value(firstOperand + k);
        if (HasFraction(text))
            throw PlayerFault((NoWholeNumber(text) + QStringLiteral(" in line %1").arg(q.mLine)).toStdString());
        // A direction other than 0 is the one bit the compiled DIR holds.
        into.mAngle[c] = every ? (TextToNumber(text) != 0 ? 1 : 0) : TextToNumber(text);
        into.mAngleGiven[c] = every || !text.trimmed().isEmpty();
    }
}

void WriteGroup(const rbLinePlayerClass& q, rbLinePlayerClass& into) {
    if (const mrc3024::MotorGroup* g = FindGroup(GroupOf(q))) WriteValues(q, 2, g->first, g->count, into);
}

void ResetTable(rbLinePlayerClass& r) {
    r.mAngle = QList<double>(rbSrcPlayerClass::kChannels, 0.0);
    r.mAngleGiven = QList<bool>(rbSrcPlayerClass::kChannels, false);
}

}  // namespace

void rbSrcPlayerClass::ParseMotorGroups() {
    const qsizetype last = mCmd.size() - 1;
    qsizetype i = 1;
    while (i <= last) {
        rbLinePlayerClass* head = mCmd.at(i).get();
        if (!head || !playerwords::IsGroupCommand(playerwords::WordOf(head->mCmd))) {
            ++i;
            continue;
        }
        if (!IsGroupName(GroupOf(*head))) {
            // Without a group the values are those of the motors from 0 on
            // (MOVE 90, 91 moves motors 0 and 1), a statement of its own.
            ResetTable(*head);
            WriteValues(*head, 1, 0, int(head->mPrm.size()) - 1, *head);
            ++i;
            continue;
        }
        const QString p = GroupOf(*head);
        ResetTable(*head);
        // G24 names every channel and stands alone.
        if (Same(p, u"G24")) {
            WriteGroup(*head, *head);
            ++i;
            continue;
        }
        // The run goes on while the next statement has the same word and
        // another six-channel (or smaller) group; G24 and operands that name no
        // group stand alone, so no statement of theirs is lost.
        qsizetype j = i + 1;
        while (j <= last && mCmd.at(j) && Same(mCmd.at(j)->mCmd, head->mCmd)) {
            const QString pj = GroupOf(*mCmd.at(j));
            if (Same(pj, p) || Same(pj, u"G24") || !IsGroupName(pj)) break;
            ++j;
        }
        for (qsizetype q = i; q < j; ++q) WriteGroup(*mCmd.at(q), *head);
        for (qsizetype q = i + 1; q < j; ++q) mCmd[q] = nullptr;
        i = j;
    }
}
