#include "decompiler/rbDecompile.h"

#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/BuildProgress.h"
#include "compiler/frontend/ObjectFormat.h"
#include "platform/Localization.h"

#include <QFile>
#include <algorithm>

// Input, header and the main loop; the operand readers, the statements and
// the post-pass each have a file of their own.
namespace {

using namespace mrc3024;

constexpr int kObjectHeader = MRC3024_OBJECT_CODE::kHeaderSize;  // in front of the counts

int Le16(const QByteArray& b, int at) { return quint8(b[at]) + 256 * quint8(b[at + 1]); }

}  // namespace

rbDecompile::rbDecompile(const QByteArray& bytes, BuildProgress* progress) { Object2Source(bytes, progress); }

bool rbDecompile::OpenObjectFile(const QString& path, BuildProgress* progress) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    Object2Source(file.readAll(), progress);
    return true;
}

bool rbDecompile::IsObjectFile(const QByteArray& b) {
    if (b.size() < 34) return false;
    return b[0] == 0 && b[1] == 0 && b[2] == 0 && b[31] == 0x20 && b[32] == 0x20 && b[33] == 0x20;
}

QByteArray rbDecompile::TrimmingObject(const QByteArray& bytes) {
    if (!IsObjectFile(bytes)) return bytes;
    const QByteArray rest = bytes.mid(kObjectHeader);
    if (rest.size() < 4) return QByteArray();
    const int length = Le16(rest, 2);
    // The length comes from the file: never take more than the file holds.
    return rest.right(std::min<qsizetype>(length, rest.size()));
}

QString rbDecompile::NotAProgramReason(const QByteArray& bytes) {
    QByteArray block = bytes;
    if (IsObjectFile(bytes)) {
        const QByteArray rest = bytes.mid(kObjectHeader);
        if (rest.size() < 4) return KV7_TEXT("rbDecompile.kObjectCut", "The object file ends inside its header.");
        const int length = Le16(rest, 2);
        if (length > rest.size())
            return KV7_TEXT("rbDecompile.kObjectShort", "The object file is shorter than its program (%1 bytes).")
                .arg(length);
        block = rest.right(length);
    }
    if (block.size() < kCodeStart + 3)
        return KV7_TEXT("rbDecompile.kTooShort", "%1 bytes are too few for a program.").arg(block.size());
    const int total = Le16(block, 14);
    if (total != block.size())
        return KV7_TEXT("rbDecompile.kLengthMismatch",
                        "The program-info block gives a length of %1 bytes, but there are %2.")
            .arg(total)
            .arg(block.size());
    return QString();
}

void rbDecompile::ReadHeader(const QByteArray& bytes) {
    mData = TrimmingObject(bytes);
    // The name field is padded with 0x14 (this system) or 0x20 (others);
    // neither belongs to the name.
    QByteArray name;
    for (int i = 0; i < 8 && i < mData.size(); ++i) {
        const char c = mData[i];
        if (c != 0x20 && c != 0x14 && c != 0x00) name += c;
    }
    const QString utf8 = QString::fromUtf8(name);
    mFileName = utf8.toUtf8() == name ? utf8 : QString::fromLatin1(name);
    auto at = [&](int i) { return i < mData.size() ? int(quint8(mData[i])) : 0; };
    mModDate = {at(8) + 2000, at(9), at(10), at(11), at(12), at(13)};
}

void rbDecompile::SetHeaderData(const QByteArray& bytes) { ReadHeader(bytes); }

void rbDecompile::Announce(const QString& text) {
    if (mProgress) mProgress->CountUp(text);
}

int rbDecompile::NextByte(int& pos) {
    if (pos + 1 >= mData.size() || pos + 1 < 0) {
        mTruncated = true;
        throw Stop{};
    }
    ++pos;
    return quint8(mData[pos]);
}

int rbDecompile::NextINT(int& pos) {
    const int low = NextByte(pos);
    return low + 256 * NextByte(pos);
}


void rbDecompile::Object2Source(const QByteArray& bytes, BuildProgress* progress) {
    mIntegerHint.clear();
    Decode(bytes, progress);
    // A bit of an INTEGER used before the INTEGER itself reads as a BYTE
    // variable inside it; the compiler never overlaps variables, so decode
    // once more knowing the INTEGERs, and every name stands for its own RAM.
    bool overlaps = false;
    for (int address : std::as_const(mVarByte))
        overlaps = overlaps || mVarInt.contains(address) || mVarInt.contains(address - 1);
    if (overlaps) {
        mIntegerHint = QSet<int>(mVarInt.begin(), mVarInt.end());
        Decode(bytes, nullptr);  // the progress window closed with the first pass
    }
}

void rbDecompile::Decode(const QByteArray& bytes, BuildProgress* progress) {
    mProgress = progress;
    if (mProgress) mProgress->setMaximum(9);
    Announce(KV7_TEXT("rbDecompile.kDecompile", "Decompile..."));
    mLine.clear();
    mVarByte.clear();
    mVarInt.clear();
    mTruncated = false;
    mCallDepth = 0;
    mDeferred.clear();
    mPending.clear();
    mOpenIfs.clear();
    mEndifs.clear();
    mIfTarget.clear();
    mIfEnd.clear();
    mGotoTarget.clear();
    mForExit.clear();
    mReferenced.clear();
    ReadHeader(bytes);
    mIsStart.assign(size_t(std::max<qsizetype>(mData.size(), 0)) + 1, 0);

    if (mData.size() < 14) mTruncated = true;
    int pos = kCodeStart;
    int cutAt = mTruncated ? int(mData.size()) : -1;
    while (!mTruncated && pos < mData.size()) {
        for (auto it = mOpenIfs.end(); it != mOpenIfs.begin();) {
            --it;
            if (it->second == pos) {
                AddLine(LabelName(pos) + QLatin1Char(':'));
                mEndifs.push_back({int(mLine.size()), it->first, pos});
                AddLine(QStringLiteral("ENDIF"));
                it = mOpenIfs.erase(it);
            } else if (it->second < pos) {
                it = mOpenIfs.erase(it);  // a target inside an instruction never closes
            }
        }
        AddLine(LabelName(pos) + QLatin1Char(':'));
        mIsStart[size_t(pos)] = 1;
        const qsizetype before = mLine.size();
        const int start = pos;
        bool goOn = true;
        try {
            goOn = DecodeInstruction(pos);
        } catch (const Stop&) {
            while (mLine.size() > before) mLine.removeLast();
            mDeferred.clear();
            cutAt = start;
            break;
        }
        mLine << mDeferred;
        mDeferred.clear();
        if (!goOn) break;
        ++pos;
    }
    if (mTruncated)
        mLine << QLatin1Char('\'') +
                     KV7_TEXT("rbDecompile.kTruncated", "Truncated... the code ends inside the instruction at %1")
                         .arg(cutAt);
    LabelArrenge();
    if (mProgress) mProgress->close();
    mProgress = nullptr;
}
