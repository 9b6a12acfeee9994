// Last stage of the parse: gaps closed, body-state directives folded into the
// MOVE behind them, IF blocks numbered, every jump resolved to the index of
// its partner or target record, the label table filled. Execution then never
// searches. Lookups replace the scans of the original walk where they find
// the same record (the first one in the scan's direction).
#include <algorithm>
#include <map>

#include "player/PlayerExecutor.h"
#include "platform/Localization.h"
#include "player/PlayerText.h"
#include "player/PlayerWords.h"
#include "player/rbSrcPlayerClass.h"

using namespace playertext;
namespace pw = playerwords;

namespace {

void CloseGaps(QList<std::shared_ptr<rbLinePlayerClass>>& list) {
    qsizetype out = 1;
    for (qsizetype g = 1; g < list.size(); ++g)
        if (list.at(g)) list[out++] = list.at(g);
    list.resize(out);
}

QString Where(const rbLinePlayerClass& r) { return QStringLiteral(" in line %1").arg(r.mLine); }

[[noreturn]] void LinkFault(const QString& text) { throw PlayerFault(text.toStdString()); }

}  // namespace

void rbSrcPlayerClass::LinkProgram() {
    // Steps 1 to 3: gaps, directives folded into the MOVE right behind them.
    CloseGaps(mCmd);
    for (qsizetype g = 1; g + 1 < mCmd.size(); ++g) {
        rbLinePlayerClass* a = mCmd.at(g).get();
        rbLinePlayerClass* b = mCmd.at(g + 1).get();
        if (!a || !b || b->mMarker || pw::WordOf(b->mCmd) != pw::MOVE) continue;
        b->mBody.resize(7);
        const pw::Word w = a->mMarker ? pw::Other : pw::WordOf(a->mCmd);
        if (w == pw::FOOTGROUNDING || w == pw::BODYSTATE) {
            b->CopyBodyState(*a);
            b->mGroundingON = true;
            mCmd[g] = nullptr;
        }
    }
    if (mCmd.size() > 1 && mCmd.at(1) && pw::WordOf(mCmd.at(1)->mCmd) == pw::MOVE) mCmd.at(1)->mBody.resize(7);
    CloseGaps(mCmd);
    const int n = int(mCmd.size() - 1);
    QList<pw::Word> word(n + 1, pw::Other);
    // A label takes no part in blocks or loops, whatever its name (ELSE:
    // is a label to the compiler, and the robot has no ELSE there).
    for (int g = 1; g <= n; ++g) word[g] = mCmd.at(g)->mMarker ? pw::Other : pw::WordOf(mCmd.at(g)->mCmd);

    // Step 4: block ids; an ELSE, ELSEIF or ENDIF takes the innermost open block.
    int counter = 0;
    QList<int> open;
    std::map<int, QList<int>> partners;  // id -> indexes of its ELSEIF, ELSE and ENDIF records
    for (int g = 1; g <= n; ++g) {
        rbLinePlayerClass& r = *mCmd.at(g);
        if (word[g] == pw::IF) {
            r.mIfID = ++counter;
            open.append(counter);
        } else if (word[g] == pw::ELSE || word[g] == pw::ELSEIF || word[g] == pw::ENDIF) {
            r.mIfID = open.isEmpty() ? 0 : open.back();
            partners[r.mIfID].append(g);
            if (word[g] == pw::ENDIF && !open.isEmpty()) open.removeLast();
        }
    }

    // Labels: the first record of each name, scanning from index 1.
    QHash<QString, int> labels;
    for (int g = n; g >= 1; --g)
        if (mCmd.at(g)->mMarker) labels.insert(mCmd.at(g)->mCmd.toUpper(), g);
    auto labelIndex = [&](const QString& name) { return labels.value(name.toUpper(), 0); };

    // Step 5: jumps.
    QHash<QString, int> lastFor;  // loop variable -> the nearest pw::FOR above
    QHash<int, int> ifIndex;      // block id -> its pw::IF
    for (int g = 1; g <= n; ++g) {
        rbLinePlayerClass& r = *mCmd.at(g);
        const pw::Word w = word[g];
        if (w == pw::IF || w == pw::ELSEIF) {
            if (w == pw::IF) ifIndex.insert(r.mIfID, g);
            const QList<int>& list = partners[r.mIfID];
            const auto next = std::upper_bound(list.begin(), list.end(), g);
            if (next == list.end())
                LinkFault(KV7_TEXT("rbSrcPlayerClass.kWithoutEndif", "%1 without ENDIF").arg(r.mCmd.toUpper()) +
                          Where(r));
            r.mJump = *next;
        } else if (w == pw::ENDIF) {
            if (!ifIndex.contains(r.mIfID))
                LinkFault(KV7_TEXT("rbSrcPlayerClass.kEndifWithoutIf", "ENDIF without IF") + Where(r));
            const int top = ifIndex.value(r.mIfID);
            for (int p : partners[r.mIfID]) {
                if (p <= top || p >= g || word[p] == pw::ENDIF) continue;
                rbLinePlayerClass& placeholder = *mCmd.at(p - 1);
                placeholder.mCmd = QStringLiteral("GOTO");
                placeholder.mJump = g;
            }
        } else if (w == pw::FOR) {
            lastFor.insert(r.mPrm.value(1).toUpper(), g);
        } else if (w == pw::NEXT) {
            const auto f = lastFor.constFind(r.mPrm.value(1).toUpper());
            if (f == lastFor.constEnd())
                LinkFault(KV7_TEXT("rbSrcPlayerClass.kNextWithoutFor", "NEXT without FOR") + Where(r));
            r.mJump = *f;
            mCmd.at(*f)->mJump = g;
        } else if (w == pw::ON) {
            r.mLabel.clear();
            for (int j = 1; j <= r.PrmCount(); ++j) r.mLabel.append(labelIndex(r.mPrm.at(j)));
        } else if (w == pw::GOTO || w == pw::GOSUB) {
            const QString name = r.mPrm.value(1);
            r.mJump = Same(name, u"AUTO") ? g : labelIndex(name);
        }
    }

    // Step 6: the label table.
    for (int g = 1; g <= n; ++g) {
        if (!mCmd.at(g)->mMarker) continue;
        mMarkerName.append(mCmd.at(g)->mCmd);
        mMarkerJump.append(g);
    }
    mMarkerIndex.clear();
    for (qsizetype i = mMarkerName.size() - 1; i >= 0; --i) mMarkerIndex.insert(mMarkerName.at(i).toUpper(), int(i));

    // Step 7: ERX targets (-1: no such label).
    for (int g = 1; g <= n; ++g) {
        rbLinePlayerClass& r = *mCmd.at(g);
        if (word[g] != pw::ERX) continue;
        if (r.PrmCount() < 3)
            LinkFault(KV7_TEXT("rbSrcPlayerClass.kErxWithoutLabel", "ERX without its label") + Where(r));
        const int t = GotoLabel(r.mPrm.at(3));
        r.mJump = t > 0 ? t : -1;
    }

    // Step 8.
    mCmdCnt = n;
    for (int g = 1; g <= n; ++g) PlayerExecutor::Prepare(*mCmd.at(g));
    // What cannot run is refused now, with its line, never in the middle of a run.
    for (int g = 1; g <= n; ++g) {
        const rbLinePlayerClass& r = *mCmd.at(g);
        try {
            PlayerExecutor::Check(*this, r);
        } catch (const PlayerFault& e) {
            LinkFault(QString::fromStdString(e.what()) + Where(r));
        }
    }
}
