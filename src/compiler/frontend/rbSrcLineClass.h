#pragma once
// One statement of a dazaRORIR source while it is compiled: its normalised
// text, its label, command word and parameter text, its tokens, and what the
// later passes hang on it (object bytes, controller address, jump partners).
//
// Letter case is ignored by every search and comparison here; only the label
// is stored upper-cased.
#include "compiler/codegen/CodeContext.h"
#include "compiler/frontend/LineText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class rbSrcLineClass final : public CodeLine {
public:
    rbSrcLineClass() = default;
    // num: 1-based source line number; text: the statement with its comment
    // removed and trimmed.
    rbSrcLineClass(int num, const QString& text);
    rbSrcLineClass(int num, QStringView text);

    // mData, mCmd, mParam, mObj, mNum, mElement: see CodeLine.
    int mAddress = 0;       // controller address of the first byte of mObj
    bool mHasMarker = false;
    QString mMarker;        // label, trimmed and upper-cased
    int mJump = 0;          // index in rbDataClass::mLine of the line this one jumps to
    int mForLength = 0;     // FOR: bytes before the TO part
    int mElseJump = 0;      // ELSEIF/ELSE: index of the block's ENDIF line
    int mHasElse = 0;       // 0, or 3 when an ELSEIF/ELSE follows this branch

    // A second statement on the line (behind a ":" outside quotes that follows
    // a label, or that follows a statement), which the line cannot hold; the
    // first pass reports it. Empty when none.
    QString mExtraText;

    // Whether a word is a statement keyword (ELSE, RETURN, ...): such a word
    // before a colon is still a label, which the build cautions about.
    static bool IsStatementWord(QStringView word);

    void SetElement() override;
    static QString DataLineAdjust(const QString& text);
    // Splits a one-line IF ("IF c THEN stmt"): this record keeps "IF c THEN",
    // the returned record holds stmt. nullptr when there is nothing behind THEN.
    std::unique_ptr<rbSrcLineClass> CheckIFTHEN();
    void SetCmdParam() override;
};

// Records by the statement text they were made of, so that a statement that
// comes again in a source is copied from the first record made of it (its
// texts shared) rather than made anew. A record depends on nothing but its
// text and line number. The texts are views, which must stay valid while the
// memo is used; a few hundred are kept, the last made in each place.
class rbSrcLineMemo {
public:
    // table.emplace_back(num, text), or a copy of the record made of text.
    // The texts must outlive the memo.
    rbSrcLineClass& Emplace(std::vector<rbSrcLineClass>& table, int num, QStringView text);
    void Clear() { mRecords.clear(); }

private:
    lineText::TextMemo<QStringView, rbSrcLineClass> mRecords;
};

// Position of the first occurrence of `what` (letter case ignored) that starts
// outside double-quoted texts, or -1. A quote without its partner quotes the
// rest of the text.
qsizetype IndexOutsideQuotes(const QString& text, QStringView what);
