#pragma once
// A DIM variable: its name (at most 32 bytes), type and controller RAM
// address, its operand bytes and its entry in the object file's variable table.
#include "compiler/codegen/InstructionSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A DIM or CONST name holds none of the separators blank, + - * / < > =.
bool rbNameHasBadChar(const QString& name);

// The declarations of a DIM line's parameter text, one per comma field, as
// the constructor takes them. A name written with its own type keeps it; a
// name without one takes the type of the next name written with one
// ("DIM E, F AS BYTE" declares two BYTEs), and a name with none after it is
// an INTEGER. The compiler and the source player read DIM lines through it.
QStringList rbDimDeclarations(const QString& param);

// The type a declaration names: all its text after its first AS, trimmed
// (a second AS and what follows belong to it); empty without an AS.
QString rbDimTypeText(const QString& declaration);
// Whether a declaration's type, when it has one, is BYTE or INTEGER.
// The record takes any other word for INTEGER; the build refuses it, since
// a misspelt BYTE would silently double the variable.
bool rbDimTypeIsKnown(const QString& declaration);

class rbDimClass {
public:
    static constexpr int kTypeByte = 2;
    static constexpr int kTypeInteger = 3;
    static constexpr int kNameBytes = 32;
    static constexpr int kFirstAddress = mrc3024::kRamVariableStart;
    static constexpr int kLastAddress = mrc3024::kRamVariableEnd;  // the operand holds the address in one byte

    rbDimClass() = default;
    // declaration: "NAME AS TYPE" (type optional); lineNum: source line.
    rbDimClass(const QString& declaration, int lineNum);

    void SetName(const QString& name);
    QString GetName() const;
    int SetAddress(int address);        // returns the next free address
    int GetAddress() const { return mAddress; }
    QByteArray GetObjectData() const;   // 35-byte variable-table entry
    int GetTypeOfByte() const { return mType == kTypeByte ? 1 : 2; }
    QString SourceCode() const;
    // 0x15/0x16 + address byte.
    QByteArray ObjctValue() const;
    // 0x1B + byte address + mask. Empty when the variable has no such bit
    // (BYTE: 0..7, INTEGER: 0..15); see BitInRange. Callers report that.
    QByteArray ObjctValue(int bit) const;
    // The same written to `to` (room for 3 bytes); returns how many. The code
    // generator builds a line in one buffer.
    int WriteObjctValue(char* to) const;
    int WriteObjctValue(char* to, int bit) const;
    bool BitInRange(int bit) const { return bit >= 0 && bit < 8 * GetTypeOfByte(); }
    // Whether every byte of the variable lies inside the variable area.
    bool FitsInRam() const { return mAddress + GetTypeOfByte() - 1 <= kLastAddress; }

    int mType = 0;        // 2 BYTE, 3 INTEGER, 0 while faulty
    QString mComment;
    bool mError = false;
    QString mParam;       // declaration text, kept when faulty
    int mLineNum = 0;

private:
    QByteArray mName;     // the name's first 32 bytes (UTF-8)
    QString mNameText;    // mName up to its first blank, as every operand lookup compares it
    int mAddress = 0;
};
