/*
 * Turns the parameter text of a DIM line into variable records and those records into bytes. The
 * text is first split into single declarations, with types shared out among the names, and each
 * declaration then builds one record. A record whose name is refused keeps its declaration text
 * and an error flag instead of a type. The address has to be set before the table entry or operand
 * bytes are taken, as both contain it.
 */
#include "compiler/frontend/rbDimClass.h"

#include "app/core/dazaRorirUtil.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;
const QString kAS = QStringLiteral(" AS ");
}  // namespace

bool rbNameHasBadChar(const QString& name) {
    for (const QChar c : name) {
        switch (c.unicode()) {
        case ' ': case '+': case '-': case '*': case '/': case '<': case '>': case '=':
            return true;
        default:
            break;
        }
    }
    return false;
}

QStringList rbDimDeclarations(const QString& param) {
    QStringList fields = param.split(QLatin1Char(','));
    QString laterType;  // the type of the nearest field after this one that names one
    // Walking from the end lets one pass hand types leftwards: in "A AS INTEGER, E, F AS BYTE", F
    // sets BYTE, E becomes "E As BYTE", and A keeps INTEGER.
    for (qsizetype j = fields.size() - 1; j >= 0; --j) {
        QString& field = fields[j];
        field = field.trimmed();
        if (field.contains(kAS, CI)) {
            laterType = field.section(kAS, 1, 1, QString::SectionCaseInsensitiveSeps);
        } else if (!laterType.isEmpty()) {
            field += QStringLiteral(" As ") + laterType;
        }
    }
    return fields;
}

QString rbDimTypeText(const QString& declaration) {
    const qsizetype as = declaration.indexOf(kAS, 0, CI);
    return as < 0 ? QString() : declaration.mid(as + kAS.size()).trimmed();
}

bool rbDimTypeIsKnown(const QString& declaration) {
    // No type counts as known because the constructor makes such a variable an INTEGER.
    if (!declaration.contains(kAS, CI)) return true;
    const QString typeText = rbDimTypeText(declaration);
    return typeText.compare(QStringLiteral("BYTE"), CI) == 0 || typeText.compare(QStringLiteral("INTEGER"), CI) == 0;
}

rbDimClass::rbDimClass(const QString& declaration, int lineNum) {
    mLineNum = lineNum;
    const qsizetype as = declaration.indexOf(kAS, 0, CI);
    const QString name = (as < 0 ? declaration : declaration.left(as)).trimmed();
    SetName(name);
    // The checks run on the name as cut to 32 bytes, so characters beyond the cut cannot make it
    // faulty.
    const QString stored = QString::fromUtf8(mName);
    // No statement could name a variable with a parenthesis (a call), a
    // quote (a text) or % (the MOD operator) in its name.
    const bool unnamable = stored.contains(QLatin1Char('(')) || stored.contains(QLatin1Char(')')) ||
                           stored.contains(QLatin1Char('"')) || stored.contains(QLatin1Char('%'));
    const bool faulty = stored.isEmpty() || stored.at(0).isDigit() || rbNameHasBadChar(stored) || unnamable;
    if (faulty) {
        mError = true;
        mParam = declaration;
        return;
    }
    const QString typeText = declaration.section(kAS, 1, 1, QString::SectionCaseInsensitiveSeps);
    mType = typeText.compare(QStringLiteral("BYTE"), CI) == 0 ? kTypeByte : kTypeInteger;
}

void rbDimClass::SetName(const QString& name) {
    mName = name.toUtf8().left(kNameBytes);
    const qsizetype space = mName.indexOf(' ');
    mNameText = QString::fromUtf8(space < 0 ? mName : mName.left(space));
}

QString rbDimClass::GetName() const { return mNameText; }

int rbDimClass::SetAddress(int address) {
    // Chaining the results packs variables without gaps: a BYTE at 40 returns 41, an INTEGER there
    // returns 43. The range is not checked here; FitsInRam tells.
    mAddress = address;
    return address + GetTypeOfByte();
}

QByteArray rbDimClass::GetObjectData() const {
    QByteArray out = mName;
    // SetName caps the name at 32 bytes, so the pad count is never negative and the address always
    // starts at offset 32.
    out.append(QByteArray(kNameBytes - out.size(), ' '));
    out += dazaRorirUtil::IntTo2Chr(mAddress);
    out.append(static_cast<char>(mType));
    return out;
}

QString rbDimClass::SourceCode() const {
    return QStringLiteral("DIM ") + GetName() + kAS +
           (mType == kTypeByte ? QStringLiteral("BYTE") : QStringLiteral("INTEGER"));
}

QByteArray rbDimClass::ObjctValue() const {
    char bytes[3];
    return QByteArray(bytes, WriteObjctValue(bytes));
}

QByteArray rbDimClass::ObjctValue(int bit) const {
    char bytes[3];
    return QByteArray(bytes, WriteObjctValue(bytes, bit));
}

int rbDimClass::WriteObjctValue(char* to) const {
    to[0] = static_cast<char>(mType == kTypeByte ? mrc3024::operand::kByteVar : mrc3024::operand::kIntVar);
    to[1] = static_cast<char>(mAddress & 0xFF);
    return 2;
}

int rbDimClass::WriteObjctValue(char* to, int bit) const {
    // Returning 0 leaves the buffer untouched, which makes the QByteArray overload empty.
    if (!BitInRange(bit)) return 0;
    to[0] = static_cast<char>(mrc3024::operand::kBitVar);
    // Bits 8 to 15 lie in the second byte: bit 10 at address 40 gives byte 41 and mask 4.
    to[1] = static_cast<char>((mAddress + bit / 8) & 0xFF);
    to[2] = static_cast<char>(1 << (bit % 8));
    return 3;
}
