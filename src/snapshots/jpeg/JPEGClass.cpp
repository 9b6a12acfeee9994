/*
 * Splits the bytes of a picture into a list of segment copies, lets callers flag, replace or add
 * segments there, and joins what remains into a file again. The constructor with data runs Parse,
 * which looks for SOI and then picks up one segment after another; from then on the methods work
 * on mMarker and leave mData alone. Removal is only a flag on a segment until GetJpegData leaves
 * it out. SetComment may insert into the list, so indexes and pointers obtained earlier do not
 * outlast it.
 */
#include "snapshots/jpeg/JPEGClass.h"
#include "platform/SaveFile.h"

#include "app/core/DocumentTypes.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/UserFile.h"

#include <QFile>

using JPEGMarkerModule::FindJPEGMarker;
using JPEGMarkerModule::PickupJPEGMarker;

namespace {

constexpr quint8 kSOI = 0xD8, kEOI = 0xD9, kCOM = 0xFE;

bool IsAPPn(int code) { return code >= 0xE0 && code <= 0xEF; }
// PickupJPEGMarker runs SOS on to the next marker, so its mLen is no length field plus two and is
// exempt from the check in Parse, like SOI, EOI and RSTn.
bool IsLengthCarrying(int code) { return !(code == 0xD8 || code == 0xD9 || code == 0xDA || (code >= 0xD0 && code <= 0xD7)); }

// The longest start of text within limit bytes that ends on a whole UTF-8 character.
QByteArray CutAtCharacter(const QByteArray& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte left out. With limit 65533 and a three-byte character at 65532,
    // it is a continuation byte, so end steps back to 65532 and the whole character goes.
    qsizetype end = limit;
    // Step back over continuation bytes to the lead byte of the cut character.
    while (end > 0 && (quint8(text[end]) & 0xC0) == 0x80) --end;
    return text.left(end);
}

QString CommentDescription() { return QString::fromUtf8("コメント・マーカー"); }

struct MarkerInfo {
    quint8 code;
    const char* name;
    const char* desc;
};
const MarkerInfo kMarkerInfo[] = {
    {0xD8, "SOI", "Start of image"},     {0xD9, "EOI", "End of image"},   {0xDA, "SOS", "Start of scan"},
    {0xDB, "DQT", "Quantisation tables"}, {0xC4, "DHT", "Huffman tables"}, {0xDD, "DRI", "Restart interval"},
    {0xC0, "SOF0", "Baseline frame"},    {0xC2, "SOF2", "Progressive frame"},
};

}  // namespace

JPEGClass::JPEGClass(const QByteArray& data, const QString& file) : mData(data), mFile(file) { Parse(); }

JPEGClass JPEGClass::FromFile(const QString& file) {
    if (file.isEmpty()) return JPEGClass();
    return JPEGClass(platform::ReadPictureFile(file).bytes, file);
}

void JPEGClass::Parse() {
    mMarker.clear();
    mShortLength = false;
    // Bytes in front of the first SOI join no segment and are therefore not written again.
    qint64 pos = FindJPEGMarker(mData, 0, kSOI);
    mParseEnd = ParseEnd::NoSOI;
    mParseEndOffset = pos;
    while (pos >= 0) {
        // Fill bytes in front of a marker belong to no segment.
        while (pos + 1 < mData.size() && quint8(mData[pos]) == 0xFF && quint8(mData[pos + 1]) == 0xFF) ++pos;
        const qint64 at = pos;
        std::optional<JPEGMarkerClass> m = PickupJPEGMarker(mData, pos);
        if (!m) {
            mParseEnd = ParseEnd::NoMarkerAt;
            mParseEndOffset = at;
            break;
        }
        // mLen includes the two marker bytes, so a length field of 0 or 1 gives 2 or 3 here.
        if (IsLengthCarrying(m->mID) && m->mLen < 4) mShortLength = true;
        // The copy is clipped to the data while mLen keeps the declared extent, so a smaller copy
        // means the data ran out. This must be read before the move below empties m.
        const bool cut = m->mData.size() < m->mLen;
        const bool end = m->mID == kEOI;
        mMarker.push_back(std::move(*m));
        if (cut) {
            mParseEnd = ParseEnd::DataEndsInSegment;
            mParseEndOffset = mData.size();
            break;
        }
        // Whatever follows EOI is dropped. An EOI inside an APPn payload, as in an embedded
        // thumbnail, does not end the walk, because the length steps over it.
        if (end) {
            mParseEnd = ParseEnd::EndOfImage;
            mParseEndOffset = pos;
            break;
        }
    }
    SetMarkerInfo();
}

bool JPEGClass::IsDeletableMarker(int code) { return IsAPPn(code) || code == kCOM; }

void JPEGClass::SetMarkerInfo() {
    for (JPEGMarkerClass& m : mMarker) {
        m.mName.clear();
        m.mDesc.clear();
        if (m.mID == kCOM) {
            m.mName = QStringLiteral("COM");
            m.mDesc = CommentDescription();
        } else if (IsAPPn(m.mID)) {
            m.mName = QStringLiteral("APP%1").arg(m.mID - 0xE0);
            m.mDesc = KV7_TEXT("JPEGClass.kAppMarker", "Application data");
        } else if (m.mID >= 0xD0 && m.mID <= 0xD7) {
            m.mName = QStringLiteral("RST%1").arg(m.mID - 0xD0);
            m.mDesc = KV7_TEXT("JPEGClass.kRestartMarker", "Restart marker");
        } else {
            for (const MarkerInfo& i : kMarkerInfo)
                if (i.code == m.mID) m.mName = QLatin1String(i.name), m.mDesc = QLatin1String(i.desc);
        }
    }
}

void JPEGClass::DeletableMarkerOn() {
    // Assigns every flag, so one set earlier on another kind of segment is cleared.
    for (JPEGMarkerClass& m : mMarker) m.mDel = IsDeletableMarker(m.mID);
}

QByteArray JPEGClass::GetJpegData(bool all) const {
    QByteArray out;
    qsizetype size = 0;
    for (const JPEGMarkerClass& m : mMarker) size += m.mData.size();
    out.reserve(size);
    for (const JPEGMarkerClass& m : mMarker) {
        if (m.mDel || (all && IsDeletableMarker(m.mID))) continue;
        out += m.mData;
    }
    return out;
}

bool JPEGClass::Dietable() const {
    for (const JPEGMarkerClass& m : mMarker)
        if (m.mDel) return true;
    return false;
}

void JPEGClass::DietMarker(quint8 code, bool flag) {
    const int i = GetMarkerIndex(code);
    if (i >= 0) mMarker[size_t(i)].mDel = flag;
}

void JPEGClass::DietAppMarker(bool flag) {
    // Each code goes through DietMarker, so a second segment with the same APPn code keeps its
    // flag as it was.
    for (int code = 0xE0; code <= 0xEF; ++code) DietMarker(quint8(code), flag);
}

QByteArray JPEGClass::GetComment() const {
    const JPEGMarkerClass* m = GetMarker(kCOM);
    // A comment cut short by the end of the data would be half a pose.
    if (!m || m->mData.size() < 4 || m->mData.size() < m->mLen) return QByteArray();
    // Skips the two marker bytes and the two length bytes.
    return m->mData.mid(4);
}

const JPEGMarkerClass* JPEGClass::GetMarker(quint8 code) const {
    const int i = GetMarkerIndex(code);
    return i < 0 ? nullptr : &mMarker[size_t(i)];
}

bool JPEGClass::SetComment(const QByteArray& text) {
    int i = GetMarkerIndex(kCOM);
    if (i < 0) {
        // With SOI, APP0, APP1 and DQT the last APPn is at 2, so the comment goes in at 3, in
        // front of DQT.
        const int app = GetLastAPPnMarkerIndex();
        // Without APPn behind the first two markers; with fewer, at the end.
        i = app >= 0 ? app + 1 : std::min<int>(2, int(mMarker.size()));
        mMarker.insert(mMarker.begin() + i, JPEGMarkerClass());
    }
    const QByteArray stored = CutAtCharacter(text, kMaxCommentBytes);
    JPEGMarkerClass& m = mMarker[size_t(i)];
    m.mData = JPEGMarkerModule::MakeSegment(kCOM, stored);
    // A comment flagged for removal earlier is written again once it gets new text.
    m.mDel = false;
    m.mID = kCOM;
    m.mLen = m.mData.size();
    m.mName = QStringLiteral("COM");
    m.mDesc = CommentDescription();
    ResetMarkerPosition();
    return stored.size() == text.size();
}

int JPEGClass::GetMarkerIndex(int code) const {
    if (code < 0 || code > 255) return -1;
    for (size_t i = 0; i < mMarker.size(); ++i)
        if (mMarker[i].mID == code) return int(i);
    return -1;
}

int JPEGClass::GetLastAPPnMarkerIndex() const {
    for (size_t i = mMarker.size(); i-- > 0;)
        if (IsAPPn(mMarker[i].mID)) return int(i);
    return -1;
}

void JPEGClass::ResetMarkerPosition() {
    // The first segment keeps its position and the rest are laid end to end behind it, flagged
    // ones included: sizes 2, 18 and 10 from offset 0 give 0, 2 and 20.
    for (size_t i = 1; i < mMarker.size(); ++i) mMarker[i].mPos = mMarker[i - 1].mPos + mMarker[i - 1].mData.size();
}

bool JPEGClass::StartsWithSOI() const { return !mMarker.empty() && mMarker.front().mID == kSOI; }

JPEGClass::SaveResult JPEGClass::Save(bool all, const QString& file, QString* error) {
    // Without SOI there is no picture, only what was set on it (a comment on
    // failed encoder output): an existing file stays as it is.
    if (!StartsWithSOI()) return SaveResult::NotAJPEG;
    const QByteArray data = GetJpegData(all);
    // A name from the chooser is not stored in mFile, so the next Save without a name asks again.
    QString target = !file.isEmpty() ? file : mFile;
    if (target.isEmpty())
        target = platform::Choosers::current().saveFile(KV7_TEXT("JPEGClass.kSaveTitle", "Save Snapshot"),
                                                         QStringLiteral("Untitled.jpg"),
                                                         dazaRorirUtil::ChooserFilters(QStringLiteral("JPEGImage")));
    if (target.isEmpty()) return SaveResult::Cancelled;
    return platform::SaveFileAtomically(target, data, error) ? SaveResult::Saved : SaveResult::NotWritten;
}
