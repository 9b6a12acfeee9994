#pragma once
// The two records of the source player: one prepared source line
// (rbLineDataClass) and one statement (rbLinePlayerClass), the contract
// between the parse and the executor. Lists named from index 1 keep an empty
// placeholder at index 0.
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A statement that cannot run (an undeclared name, a missing operand, an
// index outside a list): the tick reports it as "Exception error ...".
class PlayerFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class rbLineDataClass {
public:
    rbLineDataClass(const QString& text, int line, const QString& compilerText = QString())
        : s(text), n(line), code(compilerText) {}
    QString s;  // the line's text
    int n = 0;  // 1-based number of the source line it came from
    QString code;  // of a line that holds PRINT: its code as the compiler reads it
};

class rbLinePlayerClass {
public:
    explicit rbLinePlayerClass(int line);
    rbLinePlayerClass(int line, const QString& word);
    rbLinePlayerClass(int line, const QString& word, const QString& operand);
    // One operand per field of `text` at `separator`, each trimmed; an empty
    // text gives no operand.
    rbLinePlayerClass(int line, const QString& word, const QString& text, const QString& separator);

    // Operand k (1-based); a missing one is a fault of the running statement.
    const QString& Prm(int k) const;
    int PrmCount() const { return int(mPrm.size()) - 1; }

    // Body state from a directive's values: x, y, z, then rotations in
    // degrees about x, y, z (stored in radians); entry 6 the grounding of
    // operand 1 (RIGHT 1, LEFT 2, otherwise 0).
    void SetBodyState(const QString& text);
    void CopyBodyState(const rbLinePlayerClass& other);

    QString mCmd;                     // command word (a label's name)
    QStringList mPrm{QString()};      // operands from index 1
    bool mMarker = false;             // a label record
    int mJump = 0;                    // partner or target record
    QList<double> mAngle;             // 24 channel values of a group statement (none on others)
    QList<bool> mAngleGiven;          // which of them an operand named (DIR passes only these)
    int mVarNum = 0;                  // FOR/NEXT loop variable
    QStringList mSelector{QString()}; // ON: the words of its selector from index 1
    QList<int> mLabel;                // ON: label record of each listed label
    int mVarMax = 0;                  // FOR: end value, set each time it runs
    int mLine = 0;                    // source line
    int mIfID = 0;                    // IF block id
    QList<double> mBody;              // body state: 7 entries after SetBodyState (none on others)
    bool mGroundingON = false;        // a body-state directive was folded into this MOVE

    int mOp = 0;  // executor's dispatch code, set when the program is linked
};
