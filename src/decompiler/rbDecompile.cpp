#include "decompiler/rbDecompile.h"

#include "app/core/DocumentTypes.h"

#include "compiler/codegen/InstructionSet.h"
#include "compiler/frontend/BuildProgress.h"
#include "compiler/frontend/ObjectFormat.h"
#include "platform/Localization.h"

#include <QFile>
#include <algorithm>
#include <iterator>

// Input, header and the main loop; the operand readers, the statements and
// the post-pass each have a file of their own.
namespace {

using namespace mrc3024;

constexpr int kObjectHeader = MRC3024_OBJECT_CODE::kHeaderSize;  // in front of the counts

int Le16(const QByteArray& b, int at) { return quint8(b[at]) + 256 * quint8(b[at + 1]); }

}  // namespace

rbDecompile::rbDecompile(const QByteArray& bytes, BuildProgress* progress) { Object2Source(bytes, progress); }

bool rbDecompile::OpenObjectFile(const QString& path, BuildProgress* progress) {
    const platform::UserFileRead read = dazaRorirUtil::ReadDocumentFile(path, dazaRorirUtil::DocumentKind::RoboObject);
    if (!read.ok()) return false;
    Object2Source(read.bytes, progress);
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
        // A whole program holds every byte of its instructions: an
        // "instruction" that runs past its end is data.
        if (mWhole) throw Invalid{};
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
    mRun = {};
    mDataEnd = -1;
    ReadHeader(bytes);
    mIsStart.assign(size_t(std::max<qsizetype>(mData.size(), 0)) + 1, 0);
    mWhole = mData.size() >= kCodeStart && Le16(mData, 14) == mData.size();

    if (mData.size() < 14) mTruncated = true;
    int pos = kCodeStart;
    int cutAt = mTruncated ? int(mData.size()) : -1;
    while (!mTruncated && pos < mData.size()) {
        // A FILL line ends where a block closes or a jump lands.
        bool closes = mReferenced.contains(pos);
        for (const auto& open : mOpenIfs) closes = closes || open.second == pos;
        if (closes) FlushData();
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
        const int start = pos;
        bool goOn = true;
        try {
            if (!TryInstruction(pos, goOn)) {
                AddData(start);
                pos = start + 1;
                continue;
            }
        } catch (const Stop&) {
            // Cut input: the label of the cut instruction stays for the note.
            FlushData();
            AddLine(LabelName(start) + QLatin1Char(':'));
            cutAt = start;
            break;
        }
        if (!goOn) break;
        ++pos;
    }
    FlushData();
    GotoAutoWithoutLabel();
    if (mTruncated) {
        const int lost = int(mData.size()) - cutAt;
        mLine << QLatin1Char('\'') +
                     KV7_TEXT("rbDecompile.kTruncated",
                              "Truncated... the code ends inside the instruction at %1; its %2 bytes are not rebuilt")
                         .arg(cutAt)
                         .arg(std::max(0, lost));
    }
    LabelArrenge();
    if (mProgress) mProgress->close();
    mProgress = nullptr;
}

bool rbDecompile::TryInstruction(int& pos, bool& goOn) {
    const int start = pos;
    const qsizetype lines = mLine.size();
    const qsizetype bytes = mVarByte.size(), integers = mVarInt.size(), ifs = qsizetype(mOpenIfs.size());
    const QString pending = mPending;
    mNewTargets.clear();
    mDataNote.clear();
    AddLine(LabelName(pos) + QLatin1Char(':'));
    try {
        goOn = DecodeInstruction(pos);
    } catch (const Invalid&) {
        // Leave every record as it was before these bytes.
        mLine.resize(lines);
        mDeferred.clear();
        mVarByte.resize(bytes);
        mVarInt.resize(integers);
        mOpenIfs.resize(size_t(ifs));
        mPending = pending;
        mCallDepth = 0;
        for (int target : mNewTargets) mReferenced.remove(target);
        for (auto* map : {&mIfTarget, &mIfEnd, &mGotoTarget, &mForExit}) map->erase(start);
        pos = start;
        return false;
    } catch (const Stop&) {
        mLine.resize(lines);
        mDeferred.clear();
        throw;
    }
    if (mRun.count > 0) {
        // The data before this instruction is written first.
        const QStringList decoded = mLine.mid(lines);
        mLine.resize(lines);
        FlushData();
        mLine << decoded;
    }
    mIsStart[size_t(start)] = 1;
    mLine << mDeferred;
    mDeferred.clear();
    return true;
}

void rbDecompile::AddData(int pos) {
    const int value = quint8(mData[pos]);
    if (mRun.count > 0 && (mRun.value != value || mRun.start + mRun.count != pos)) FlushData();
    if (mRun.count == 0) {
        // The note says where code stops; the data bytes after the first need none.
        mRunNote = pos == mDataEnd ? QString() : mDataNote;
        mRun = {pos, value, 0};
        mIsStart[size_t(pos)] = 1;
    }
    ++mRun.count;
}

void rbDecompile::FlushData() {
    if (mRun.count <= 0) return;
    AddLine(LabelName(mRun.start) + QLatin1Char(':'));
    if (!mRunNote.isEmpty()) AddLine(mRunNote);
    AddLine(QStringLiteral("FILL %1,%2").arg(mRun.value).arg(mRun.count));
    mDataEnd = mRun.start + mRun.count;
    mRun = {};
}

void rbDecompile::GotoAutoWithoutLabel() {
    // A jump to the firmware's address in a program that reaches it: the
    // label of the instruction there when one starts there, GOTO AUTO else.
    if (size_t(kAutoProgramAddress) < mIsStart.size() && mIsStart[size_t(kAutoProgramAddress)]) return;
    const QString jump = QStringLiteral("GOTO ") + LabelName(kAutoProgramAddress);
    bool any = false;
    for (QString& line : mLine) {
        if (line != jump) continue;
        line = QStringLiteral("GOTO AUTO");
        any = true;
    }
    if (!any) return;
    for (auto it = mGotoTarget.begin(); it != mGotoTarget.end();)
        it = it->second == kAutoProgramAddress ? mGotoTarget.erase(it) : std::next(it);
    mReferenced.remove(kAutoProgramAddress);
}
