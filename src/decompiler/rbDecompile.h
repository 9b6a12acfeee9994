#pragma once
// The decompiler: MR-C3024 object code (a transmit block, an object file or
// a program read back from the controller) back to dazaRORIR source.
//
// One object decodes one program: the constructor with bytes decodes at once
// (a label line and the statement lines of every instruction, then the
// post-pass LabelArrenge), and SourceText() gives the finished text with CR
// line ends. The bytes come from outside (disk, serial line): every read is
// bounds-checked, and input that ends inside an instruction gives the source
// decoded so far plus a comment line saying where it was cut.
//
// Bytes that are no instruction as the compiler writes it (FILL data, or
// anything else) come back as FILL lines at their place, so that compiling
// the text again gives the same bytes at the same addresses.
//
// Typical callers:
//   rbDecompile d(document.mTrs);   editor.setText(d.SourceText());
//   rbDecompile d;  d.SetHeaderData(bytes);   title = d.mFileName + ".obj";
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class BuildProgress;

struct rbDecompileDate {
    // As stored; the controller may hold values that are no valid date.
    int year = 2000, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class rbDecompile {
public:
    rbDecompile() = default;  // decodes nothing (SetHeaderData, OpenObjectFile)
    explicit rbDecompile(const QByteArray& bytes, BuildProgress* progress = nullptr);

    // Reads and decodes an object file or transmit block from disk; false
    // when the file cannot be read.
    bool OpenObjectFile(const QString& path, BuildProgress* progress = nullptr);
    void Object2Source(const QByteArray& bytes, BuildProgress* progress = nullptr);
    // Program name and date only.
    void SetHeaderData(const QByteArray& bytes);

    // The transmit block inside an object file (the input itself otherwise).
    static QByteArray TrimmingObject(const QByteArray& bytes);
    static bool IsObjectFile(const QByteArray& bytes);
    // Empty when bytes hold a whole program (object file or transmit block
    // whose program-info length matches); otherwise why they do not.
    static QString NotAProgramReason(const QByteArray& bytes);

    // The finished source: DIM lines, separators and the decoded lines,
    // each ending in CR.
    QString SourceText() const;

    // True when the input ended inside an instruction.
    bool Truncated() const { return mTruncated; }

    // --- results (lines and variable lists are 0-based) ---
    QString mFileName;           // name bytes of the program-info block, padding dropped
    rbDecompileDate mModDate;
    QStringList mLine;           // decoded lines after the post-pass
    QList<int> mVarByte;         // RAM address of A0, A1, ... in order of first use
    QList<int> mVarInt;          // RAM address of B0, B1, ...
    QByteArray mData;            // the transmit block; index = controller address

    // --- decoding steps, public for the byte-table tests ---
    // The text of one operand item after pos (pos ends on its last byte).
    QString CheckImidiate(int& pos);
    // Items up to (not including) the next 0x00.
    QString CompareEqation(int& pos);
    QString ObjectEqation(int& pos);
    QString CheckOperator(int& pos);
    QString CheckFunction(int& pos);
    QString GetVariableName(int kind, int address);
    QString JumpAddress(int& pos);
    static QString LabelName(int address);
    QString MotorSource(int& pos);
    QString MoterSourceBIT(int& pos);
    QString MakeMusicCode(int& pos);
    QString NumberToPortSpeed(int& pos);
    int NextByte(int& pos);
    int NextINT(int& pos);
    void LabelArrenge();

private:
    struct Stop {};     // thrown when decoding must end (cut input)
    struct Invalid {};  // thrown when the bytes at an instruction start are no instruction (data)
    struct EndifAt {
        int line;    // index in mLine of the "ENDIF" line
        int ifAddress;
        int position;
    };
    enum class EndKind { Endif, Else, ElseIf };
    struct Decision {
        EndKind kind = EndKind::Endif;
        int elseEnd = 0;
    };

    void ReadHeader(const QByteArray& bytes);
    void Decode(const QByteArray& bytes, BuildProgress* progress);
    // Decodes the instruction at pos as lines after its label line; false
    // when the bytes there are data (nothing decoded, every record as before).
    bool TryInstruction(int& pos, bool& goOn);
    void AddData(int pos);
    void FlushData();
    // A jump target inside the program (else the bytes are no instruction);
    // Reference also records it as a label that some line names.
    int Target(int target);
    int Reference(int target);
    void GotoAutoWithoutLabel();
    QString DimLines() const;
    bool DecodeInstruction(int& pos);  // false: stop decoding
    void AddLine(const QString& line) { mLine << line; }
    void AddComment(const QString& text) { mDeferred << QStringLiteral("'") + text; }
    bool Peek(int pos, int value) const { return pos >= 0 && pos < mData.size() && quint8(mData[pos]) == value; }
    QString MotorPrefix(int first, int count);
    QString Comment2000(int opcode) const;
    std::vector<Decision> DecideEndifs() const;
    void Announce(const QString& text);

    BuildProgress* mProgress = nullptr;
    bool mTruncated = false;
    int mCallDepth = 0;                  // function calls being decoded inside each other
    QStringList mDeferred;               // comment lines that follow the current instruction
    QString mPending;                    // FOR line waiting for its TO
    std::vector<std::pair<int, int>> mOpenIfs;  // (IF address, target), innermost last
    std::vector<EndifAt> mEndifs;
    std::map<int, int> mIfTarget;        // IF address -> false-branch address
    std::map<int, int> mIfEnd;           // IF address -> address after the IF instruction
    std::map<int, int> mGotoTarget;      // plain GOTO address -> target
    std::map<int, int> mForExit;         // TO address -> loop exit address
    std::vector<char> mIsStart;          // instruction starts at this address
    QSet<int> mReferenced;               // addresses that some jump names
    QSet<int> mIntegerHint;              // INTEGER addresses known before they are met
    QString mDataNote;                   // comment for the data byte of the last Invalid (its opcode)
    bool mWhole = false;                 // the program-info length matches the bytes
    std::vector<int> mNewTargets;        // targets first named by the instruction being decoded
    struct DataRun {
        int start = -1;
        int value = 0;
        int count = 0;
    } mRun;                              // data bytes not yet written as a FILL line
    QString mRunNote;                    // comment line in front of the run's FILL line
    int mDataEnd = -1;                   // address after the last FILL line written
};
