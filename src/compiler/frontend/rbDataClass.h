#pragma once
// The compile document: one per code window. It holds the source and its
// file, the line, variable and constant tables the passes build, the error
// list, the transmit block and the object-file image, and runs the build.
//
// The document is the whole compile context: every pass and every encoder
// gets it passed in, so two windows can build at the same time.
//
// Tables keep a placeholder at index 0; entries are numbered from 1.
#include "compiler/codegen/CodeContext.h"
#include "compiler/frontend/BuildProgress.h"
#include "compiler/frontend/rbConstClass.h"
#include "compiler/frontend/rbDimClass.h"
#include "compiler/frontend/rbSrcLineClass.h"
#include "platform/DocumentFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class rbBuild;

class rbDataClass final : public CodeContext {
public:
    rbDataClass();
    ~rbDataClass();
    rbDataClass(const rbDataClass&) = delete;
    rbDataClass& operator=(const rbDataClass&) = delete;

    // ---- fields -----------------------------------------------------------
    QString mFile;                         // source file path; empty: none
    QString mData;                         // source text, CR line ends
    QByteArray mObj;                       // joined code during a build, object-file image after
    std::vector<rbDimClass> mDIM;          // [0] placeholder
    std::vector<rbConstClass> mCONST;      // [0] placeholder
    std::vector<rbSrcLineClass> mLine;     // [0] placeholder
    bool mErrBoo = false;
    QStringList mErrStr;                   // [0] ""
    bool mErrChk = false;                  // check only: write no file
    QList<int> mErrLine;                   // [0] 0; -1 = no line
    QByteArray mTrs;                       // transmit block
    std::shared_ptr<BuildProgress> mObjPrg;
    bool mTempFile = false;                // mFile is a default file the build chose
    bool mConditionalCompHit = false;
    int mConditionalCompilation = 0;       // 0 outside, 1 skipped branch, 2 chosen branch
    bool mErrCaution = false;

    // Makes the progress of each build; default: a RecordingProgress.
    BuildProgressFactory mProgressFactory;
    // Set by OpenDazaRorir when the file could not be read (then mFile is cleared).
    QString mLoadError;
    // mFile as OpenDazaRorir read it or the code window last wrote it.
    platform::DocumentFile mDisk;
    // Set by OpenDazaRorir: the characters of a UTF-8 source that a Shift-JIS
    // file cannot hold; empty when there are none.
    QString mNotShiftJis;
    // The caller wants the object file beside mFile and nowhere else: a build
    // never replaces mFile by a default file (kv7c, whose source may be read-only).
    bool mKeepFile = false;
    // The program name the transmit block carries; empty: the name of mFile.
    // A document without a file of its own is named as its window is, not
    // after the default file a build chose for it.
    QString mProgramName;

    // ---- error list (SrcError files through FileError) ----------------------
    // A caution: message gets kCmpCaution appended unless it already ends so;
    // sets mErrCaution, never mErrBoo.
    void SrcCaution(const QString& message, int line) override;
    int ErrorCount() const { return static_cast<int>(mErrStr.size()) - 1; }
    void ClearErrors();

protected:
    bool FileError(const QString& message, int line) override;

public:
    // ---- table access (1-based) -------------------------------------------
    int LineCount() const { return static_cast<int>(mLine.size()) - 1; }
    rbSrcLineClass& Line(int i) { return mLine[static_cast<size_t>(i)]; }
    int DimCount() const { return static_cast<int>(mDIM.size()) - 1; }
    int ConstCount() const { return static_cast<int>(mCONST.size()) - 1; }
    // The first variable of that name (case ignored), or nullptr. Hashed.
    const rbDimClass* FindDim(const QString& name) const;
    // Index in mLine of the first line carrying the label (case ignored), or 0.
    // Hashed; made by MakeLineData, and again from mLine when lines were added.
    int FindLabelLine(const QString& label) const;

    // ---- what the encoders look up --------------------------------------------
    VariableOperand FindVariableOperand(QStringView text) const override;
    std::optional<QString> VariableAtRam(int address) const override;
    int LabelAddress(const QString& label) const override;
    int CodeSizeBefore(const CodeLine& line) const override;

    // ---- loading ------------------------------------------------------------
    // Reads mFile into mData. False (mLoadError set, mFile cleared) when the
    // file cannot be read.
    bool OpenDazaRorir();
    // The cleaned source text of a file; empty for no file or an unreadable
    // one, whose reason (naming the file) goes to *error.
    static QString LoadData(const QString& file, bool* ok = nullptr, QString* notShiftJis = nullptr,
                            QString* error = nullptr);
    // The file's bytes as text (Shift-JIS, or UTF-8 when they are valid UTF-8
    // with non-ASCII text) with the cleaning rules applied; notShiftJis gets
    // the characters of a UTF-8 text that Shift-JIS cannot hold.
    static QString LoadBytes(const QByteArray& bytes, QString* notShiftJis = nullptr);

    // ---- passes -----------------------------------------------------------
    QString RemoveComment(const QString& line);
    bool MakeLineData();
    void CheckConditionalCompilation(const QString& line);
    int GetConditionalConstValue(const QString& name) const;
    bool SetDimAddress();
    bool SetConstValue();
    bool MakeOutputCommand();     // runs the code generator over every line
    // line.SetElement(), or the tokens made of the same statement text
    // earlier in the code pass.
    void SetLineElements(CodeLine& line) override;
    bool SetFlowAddress2();
    bool MakeControlCommand();
    bool SetCmdAddress();

    // ---- build --------------------------------------------------------------
    // Compiles source to its end (tests, kv7c). The code window runs the same
    // build as event-loop work through rbBuild.
    void MakeObject(const QString& source);
    QByteArray MakeDimObject(const QByteArray& transmitBlock);
    // False when the object file could not be written, with the reason in *why.
    bool SaveObjectData(QString* why = nullptr);
    QByteArray TransmitObject() const { return mTrs; }
    // "dir/WALK.bas" -> "dir/WALK.obj"; only a final ".bas" is replaced,
    // other names get ".obj" appended.
    static QString ObjectFileName(const QString& sourceFile);

    // ---- messages (localized as "rbDataClass.<name>"; those the encoders give
    // are CodeContext's) -------------------------------------------------------
    static QString kオブジェクトコードの作成に成功しました();
    static QString K保存しました();
    static QString k変数アドレスを設定();
    static QString kジャンプ先アドレスを設定();
    static QString k定数を置換え();
    static QString kコマンドを解析();
    static QString kFORNEXT文に問題があります();
    static QString kNEXT文に問題があります();
    static QString kIf文For文計算式などのコードを解析();
    static QString k変数定義に不具合があります();
    static QString k定数定義に不具合があります();
    static QString k同一の変数名が存在します();
    static QString k同一の定数名が存在します();
    static QString k変数名と定数名に同一のものが存在します();
    static QString k変数S();
    static QString kは予約語ですS();
    static QString k定数S();
    static QString kデータ整理();
    static QString kIF文の使用が不適切です();
    static QString kFORNEXT文の使用が不適切です();
    static QString kIF文の使用に問題があります();
    static QString kIf文For文のジャンプ先きアドレスを設定();
    static QString kソースコードがありません();
    // Messages of checks this compiler adds.
    static QString kConditionalNotClosed();
    static QString kConditionalNested();
    static QString kVariableAreaFull();
    static QString kSameLabel();
    static QString kLabelNamedAsStatement();  // "<--A-->" is a label, not the statement <--A-->...
    static QString kTHENMissing();
    static QString kFORVariable();
    static QString kLETVariable();
    static QString kProgramTooLarge();
    static QString kObjectFileNotWritten();

private:
    friend class rbBuild;
    // The passes in slices: the build runs Begin, then Line for 1..Count
    // (a false result ends the pass early), then End, which returns mErrBoo.
    enum Pass { kLineData, kDimAddress, kConstValue, kOutput, kFlow, kControl, kLink, kPassCount };
    void PassBegin(Pass pass);
    int PassCount(Pass pass) const;
    bool PassLine(Pass pass, int i);
    bool PassEnd(Pass pass);
    bool RunPass(Pass pass);
    void Step(const QString& text);    // one progress step
    void LineDataBegin();
    bool LineDataLine(int i);
    bool LineDataEnd();
    void AppendLine(rbSrcLineClass&& record);
    void ConstValueBegin();
    bool ConstValueLine(int i);
    void FlowBegin();
    bool FlowLine(int i);
    bool FlowEnd();
    bool ControlLine(int i);
    bool LinkLine(int i);
    struct PassState;
    std::unique_ptr<PassState> mPass;  // working state of the resumable passes
    mutable QHash<QString, int> mLabelIndex;  // upper-cased label -> first line index
    mutable size_t mLabelIndexSize = 0;        // mLine.size() the index was made for
    mutable QHash<QString, int> mDimIndex;  // upper-cased name -> first DIM index
    mutable size_t mDimIndexSize = 0;       // mDIM.size() the index was made for
    mutable bool mDimIndexValid = false;
    int mReadingLine = 0;              // source line the first pass is reading
};

// Every line's mAddress: 16 plus the length of the code before it.
void SetObjAddress(rbDataClass& doc);
