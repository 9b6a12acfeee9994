#include "decompiler/rbDecompile.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/InstructionSet.h"
#include "platform/Localization.h"

#include <QHash>
#include <algorithm>

// The post-pass over the decoded lines (ELSE, ENDIF, labels, indentation,
// one-line IFs, motor groups) and the finished source text.
namespace {

using namespace mrc3024;

constexpr int kMaxIndent = 64;  // TABs in front of a line at the most

QString Stripped(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char('\t')) ++i;
    return line.mid(i);
}

bool IsLabelLine(const QString& line) {
    // "LABEL" + 8 digits + "_PRENUM:" before renaming.
    return line.size() == 21 && line.startsWith(QLatin1String("LABEL")) && line.endsWith(QLatin1String("_PRENUM:"));
}

// Calls f(start, length) for every "LABELnnnnnnnn_PRENUM" outside double quotes.
template <typename F>
void ForEachLabelToken(const QString& line, F f) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (quoted || c != QLatin1Char('L') || i + 20 > line.size()) continue;
        if (line.mid(i, 5) != QLatin1String("LABEL") || line.mid(i + 13, 7) != QLatin1String("_PRENUM")) continue;
        bool digits = true;
        for (int k = 5; k < 13; ++k) digits = digits && line[i + k].isDigit();
        if (!digits) continue;
        f(i, 20);
        i += 19;
    }
}

}  // namespace

std::vector<rbDecompile::Decision> rbDecompile::DecideEndifs() const {
    // An IF whose THEN branch ends in a GOTO forward is an IF..ELSE when the
    // whole chain, IF to the GOTO's target, nests with every other block;
    // otherwise the GOTO stays, and the text still means the same code.
    struct Span {
        int a, b;
    };
    std::vector<Span> blocks;
    for (const auto& [address, target] : mIfTarget)
        if (target > address) blocks.push_back({address, target});
    for (const auto& [address, exit] : mForExit)
        if (exit > address) blocks.push_back({address, exit});
    auto nests = [](Span x, Span y) {
        return y.b <= x.a || y.a >= x.b || (y.a >= x.a && y.b <= x.b) || (y.a <= x.a && y.b >= x.b);
    };
    auto isStart = [&](int a) { return a >= 0 && size_t(a) < mIsStart.size() && mIsStart[size_t(a)]; };

    std::vector<Decision> decisions(mEndifs.size());
    std::vector<Span> chains;
    int lastPosition = -1;
    for (size_t i = 0; i < mEndifs.size(); ++i) {
        const EndifAt& e = mEndifs[i];
        const bool innermost = e.position != lastPosition;  // the first ENDIF written at a position
        lastPosition = e.position;
        if (!innermost) continue;
        const int g = e.position - 3;
        const auto goTo = mGotoTarget.find(g);
        if (goTo == mGotoTarget.end() || !isStart(g)) continue;
        const auto ifEnd = mIfEnd.find(e.ifAddress);
        if (ifEnd == mIfEnd.end() || g <= ifEnd->second) continue;  // a lone GOTO stays IF..GOTO
        const int x = goTo->second;
        if (x <= e.position || !isStart(x)) continue;
        // A chain that ends here holds the GOTO in its own ELSE branch.
        const bool gotoInInnerChain =
            std::any_of(chains.begin(), chains.end(), [&](Span c) { return c.b == e.position; });
        if (gotoInInnerChain) continue;
        const Span chain{e.ifAddress, x};
        bool ok = std::all_of(blocks.begin(), blocks.end(), [&](Span b) { return nests(chain, b); }) &&
                  std::all_of(chains.begin(), chains.end(), [&](Span b) { return nests(chain, b); });
        if (!ok) continue;
        chains.push_back(chain);
        decisions[i] = {EndKind::Else, x};
    }
    // ELSE whose branch is one IF chain that ends where the outer chain ends:
    // the same program as ELSEIF.
    std::map<int, size_t> endifOf;  // IF address -> its ENDIF
    for (size_t i = 0; i < mEndifs.size(); ++i) endifOf.emplace(mEndifs[i].ifAddress, i);
    for (size_t i = 0; i < mEndifs.size(); ++i) {
        if (decisions[i].kind != EndKind::Else) continue;
        const int p = mEndifs[i].position;
        if (!mIfTarget.count(p) || mReferenced.contains(p)) continue;
        int chainEnd = -1;
        const auto j = endifOf.find(p);
        if (j != endifOf.end())
            chainEnd = decisions[j->second].kind == EndKind::Endif ? mEndifs[j->second].position
                                                                    : decisions[j->second].elseEnd;
        if (chainEnd == decisions[i].elseEnd) decisions[i].kind = EndKind::ElseIf;
    }
    return decisions;
}

void rbDecompile::LabelArrenge() {
    // 1. ELSE and ELSEIF.
    const std::vector<Decision> decisions = DecideEndifs();
    QHash<QString, int> elseEnds;  // label line of a chain's end -> chains ending there
    auto at = [&](qsizetype i) -> QString& {
        static QString none;
        none.clear();
        return i >= 0 && i < mLine.size() ? mLine[i] : none;
    };
    for (size_t k = 0; k < mEndifs.size(); ++k) {
        const int i = mEndifs[k].line;
        if (decisions[k].kind == EndKind::ElseIf) {
            at(i - 2).clear();
            at(i - 1).clear();
            at(i).clear();
            at(i + 1).clear();
            QString& next = at(i + 2);
            const qsizetype word = next.indexOf(QLatin1String("IF "));
            if (word >= 0) next.replace(word, 3, QStringLiteral("ELSEIF "));
        } else if (decisions[k].kind == EndKind::Else) {
            // The label of the ELSE branch stays after ELSE, where its code begins.
            at(i) = QStringLiteral("ELSE");
            at(i - 1).clear();
            at(i - 2).clear();
            ++elseEnds[LabelName(decisions[k].elseEnd) + QLatin1Char(':')];
        }
    }

    // 2. ENDIF at the end of every ELSE chain.
    Announce(KV7_TEXT("rbDecompile.kChecking", "Checking Statements..."));
    if (!elseEnds.isEmpty()) {
        QStringList out;
        out.reserve(mLine.size() + 2 * elseEnds.size());
        for (qsizetype j = 0; j < mLine.size(); ++j) {
            const QString& line = mLine[j];
            if (IsLabelLine(line)) {
                const bool endifFollows = j + 1 < mLine.size() && mLine[j + 1] == QLatin1String("ENDIF");
                const int ends = endifFollows ? 0 : elseEnds.value(line);
                for (int e = 0; e < ends; ++e) out << line << QStringLiteral("ENDIF");
            }
            out << line;
        }
        mLine = out;
    }

    // 3, 4. Labels that no line names are dropped.
    Announce(KV7_TEXT("rbDecompile.kWait", "Wait... take a long time..."));
    QSet<QString> named;
    int references = 0;
    for (const QString& line : std::as_const(mLine)) {
        if (line.isEmpty() || IsLabelLine(line)) continue;
        bool any = false;
        ForEachLabelToken(line, [&](qsizetype s, qsizetype n) {
            named.insert(line.mid(s, n));
            any = true;
        });
        if (any) ++references;
    }
    Announce(KV7_TEXT("rbDecompile.kWait", "Wait... take a long time..."));
    for (QString& line : mLine)
        if (IsLabelLine(line) && !named.contains(line.left(20))) line.clear();
    // An ENDIF or an ELSE end stands between copies of its position's label
    // line; ENDIF makes no code, so the last copy, right before the
    // instruction, names the same address, and two would be one label twice.
    {
        QSet<QString> later;
        for (qsizetype j = mLine.size() - 1; j >= 0; --j) {
            QString& line = mLine[j];
            if (!IsLabelLine(line)) continue;
            if (later.contains(line))
                line.clear();
            else
                later.insert(line);
        }
    }

    // 5. Empty lines go (the last line is the closing END or the cut note).
    Announce(KV7_TEXT("rbDecompile.kDeleting", "Line deleting..."));
    {
        QStringList out;
        out.reserve(mLine.size());
        for (qsizetype j = 0; j < mLine.size(); ++j)
            if (!mLine[j].isEmpty() || j == mLine.size() - 1) out << mLine[j];
        mLine = out;
    }

    // 6. Short label names, numbered on from the count of referring lines.
    Announce(KV7_TEXT("rbDecompile.kLabelNames", "Label name setting..."));
    QHash<QString, QString> newName;
    int counter = references;
    for (const QString& line : std::as_const(mLine)) {
        if (!IsLabelLine(line)) continue;
        const QString old = line.left(20);
        if (!newName.contains(old))
            newName.insert(old, QStringLiteral("LABEL") + QStringLiteral("%1").arg(++counter, 2, 10, QLatin1Char('0')));
    }
    for (QString& line : mLine) {
        QString out;
        qsizetype done = 0;
        ForEachLabelToken(line, [&](qsizetype s, qsizetype n) {
            const auto it = newName.constFind(line.mid(s, n));
            if (it == newName.constEnd()) return;
            out += line.mid(done, s - done) + *it;
            done = s + n;
        });
        if (done) line = out + line.mid(done);
    }

    // 7. Indentation, from the first label on.
    Announce(KV7_TEXT("rbDecompile.kArranging", "Line arranging..."));
    auto isLabel = [](const QString& line) {
        return line.startsWith(QLatin1String("LABEL")) && line.endsWith(QLatin1Char(':'));
    };
    int level = 0;
    for (QString& line : mLine) {
        if (level < 1) {
            if (isLabel(line)) level = 1;
            continue;
        }
        if (isLabel(line) || line.startsWith(QLatin1Char('\'')) || line.isEmpty()) continue;
        if (line.startsWith(QLatin1String("ENDIF"))) level = std::max(1, level - 1);
        const bool opens = line.startsWith(QLatin1String("IF "));
        // IFs that never close (cut or made-up code) must not make every
        // later line thousands of TABs long.
        line = QString(std::min(level, kMaxIndent), QLatin1Char('\t')) + line;
        if (opens) ++level;
    }

    // 8. An IF block of one statement becomes one line.
    Announce(KV7_TEXT("rbDecompile.kIfThen", "IF...THEN Arrange..."));
    {
        // From the last line up; a joined block is not looked at again, so
        // the lines can be collected in one pass (reversed).
        static const char* const blocks[] = {"IF ", "ELSE", "ENDIF", "FOR ", "NEXT "};
        QStringList reversed;
        reversed.reserve(mLine.size());
        qsizetype n = mLine.size() - 1;
        while (n >= 0) {
            if (n >= 2 && mLine[n].endsWith(QLatin1String("ENDIF"))) {
                const QString& head = mLine[n - 2];
                const QString body = Stripped(mLine[n - 1]).trimmed();
                // Only a plain statement can stand behind THEN on the same line.
                bool plain = head.endsWith(QLatin1String(" THEN")) &&
                             Stripped(head).trimmed().startsWith(QLatin1String("IF ")) && !body.isEmpty() &&
                             !body.startsWith(QLatin1Char('\'')) && !isLabel(body);
                for (const char* b : blocks) plain = plain && !body.startsWith(QLatin1String(b));
                if (plain) {
                    reversed << head + QLatin1Char(' ') + body;
                    n -= 3;
                    continue;
                }
            }
            reversed << mLine[n];
            --n;
        }
        std::reverse(reversed.begin(), reversed.end());
        mLine = reversed;
    }

    // 9. 24 single-motor lines of one statement become its G24 line.
    Announce(KV7_TEXT("rbDecompile.kMotorGroups", "Motor group setting rearranging..."));
    static const char* const motorWords[] = {"MOTOR", "MOTOROFF", "AIMOTOR", "AIMOTOROFF"};
    for (qsizetype k = 0; k + 23 < mLine.size(); ++k) {
        const QString first = Stripped(mLine[k]);
        for (const char* w : motorWords) {
            const QString word = QLatin1String(w) + QLatin1Char(' ');
            if (first != word + QLatin1Char('0')) continue;
            bool all = true;
            for (int m = 1; m < 24 && all; ++m) all = Stripped(mLine[k + m]) == word + QString::number(m);
            if (!all) continue;
            mLine[k].chop(1);
            mLine[k] += QStringLiteral("G24");
            mLine.remove(k + 1, 23);
            break;
        }
    }
    Announce(KV7_TEXT("rbDecompile.kComplete", "Complite..."));
}

QString rbDecompile::DimLines() const {
    // The compiler gives the variables their RAM in the order of their DIM
    // lines, from the first variable address on. The lines stand in the
    // order of the addresses, and RAM that no statement touches is declared
    // too, so that compiling the text again puts every variable where the
    // code had it (PEEK and POKE of a variable's address depend on that).
    struct Var {
        int address;
        bool integer;
        qsizetype index;
    };
    std::vector<Var> vars;
    for (qsizetype i = 0; i < mVarByte.size(); ++i) vars.push_back({mVarByte[i], false, i});
    for (qsizetype i = 0; i < mVarInt.size(); ++i) vars.push_back({mVarInt[i], true, i});
    std::stable_sort(vars.begin(), vars.end(), [](const Var& a, const Var& b) { return a.address < b.address; });
    const QString& eom = dazaRorirUtil::gEOM;
    auto dim = [&](const Var& v) {
        return QStringLiteral("DIM ") + (v.integer ? QLatin1Char('B') : QLatin1Char('A')) + QString::number(v.index) +
               (v.integer ? QStringLiteral(" AS INTEGER") : QStringLiteral(" AS BYTE")) + eom;
    };
    QString laidOut, elsewhere;
    int next = kRamVariableStart;
    int fillers = 0;
    for (const Var& v : vars) {
        // Below the variable area, or inside a variable already laid out:
        // made-up code; the variable gets the next free address.
        if (v.address < next) {
            elsewhere += dim(v);
            continue;
        }
        for (; next < v.address; ++next)
            laidOut += QStringLiteral("DIM C") + QString::number(fillers++) + QStringLiteral(" AS BYTE") + eom;
        laidOut += dim(v);
        next = v.address + (v.integer ? 2 : 1);
    }
    QString text = laidOut + elsewhere;
    if (fillers == 1)
        text += QLatin1Char('\'') +
                KV7_TEXT("rbDecompile.kUnusedRamOne",
                         "C0 holds RAM that the code does not use: it keeps the addresses of the variables after it") +
                eom;
    else if (fillers > 1)
        text += QLatin1Char('\'') +
                KV7_TEXT("rbDecompile.kUnusedRam", "C0 to C%1 hold RAM that the code does not use: they keep the "
                                                    "addresses of the variables after them")
                    .arg(fillers - 1) +
                eom;
    return text;
}

QString rbDecompile::SourceText() const {
    const QString& eom = dazaRorirUtil::gEOM;
    const QString rule = QStringLiteral("'====================");
    QString text = DimLines();
    text += eom + rule + eom;
    // The compiler ends every program with END by itself: that one is left out.
    qsizetype count = mLine.size();
    if (count && mLine.last().trimmed() == QLatin1String("END")) --count;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = mLine[i];
        if (line.startsWith(QLatin1String("LABEL"))) text += eom + rule + eom;
        text += line + eom;
        const QString t = line.trimmed();
        if (t == QLatin1String("WAIT") || t.startsWith(QLatin1String("NEXT "))) text += eom;
    }
    return text;
}
