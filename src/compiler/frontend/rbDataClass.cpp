#include "compiler/frontend/rbDataClass.h"

#include "compiler/frontend/rbPassState.h"

#include "app/core/DocumentTypes.h"
#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

rbDataClass::rbDataClass() : mPass(std::make_unique<PassState>()) {
    mDIM.emplace_back();
    mCONST.emplace_back();
    mLine.emplace_back();
    mErrStr << QString();
    mErrLine << 0;
}

rbDataClass::~rbDataClass() = default;

// ---- error list -------------------------------------------------------------

bool rbDataClass::FileError(const QString& message, int line) {
    mErrStr << message;
    mErrLine << line;
    mErrBoo = true;
    return mErrBoo;
}

void rbDataClass::SrcCaution(const QString& message, int line) {
    const QString caution = kCmpCaution();
    mErrStr << (message.endsWith(caution) ? message : message + caution);
    mErrLine << line;
    mErrCaution = true;
}

void rbDataClass::ClearErrors() {
    mErrStr = QStringList{QString()};
    mErrLine = QList<int>{0};
}

// ---- lookups ----------------------------------------------------------------

namespace {
// The key a name is filed under: trimmed and upper-cased. Most names asked
// for are that already (jump targets are upper-cased when read) and are
// used as they are.
QString lookupKey(const QString& name) {
    bool plain = !name.isEmpty() && !name.front().isSpace() && !name.back().isSpace();
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80 || (c >= u'a' && c <= u'z')) plain = false;
    }
    return plain ? name : name.trimmed().toUpper();
}
}  // namespace

const rbDimClass* rbDataClass::FindDim(const QString& name) const {
    if (!mDimIndexValid || mDimIndexSize != mDIM.size()) {
        mDimIndex.clear();
        for (int k = 1; k <= DimCount(); ++k) {
            const QString key = mDIM[static_cast<size_t>(k)].GetName().toUpper();
            if (!mDimIndex.contains(key)) mDimIndex.insert(key, k);
        }
        mDimIndexValid = true;
        mDimIndexSize = mDIM.size();
    }
    const auto it = mDimIndex.constFind(lookupKey(name));
    return it == mDimIndex.constEnd() ? nullptr : &mDIM[static_cast<size_t>(it.value())];
}

int rbDataClass::FindLabelLine(const QString& label) const {
    if (mLabelIndexSize != mLine.size()) {
        mLabelIndex.clear();
        for (int i = 1; i <= LineCount(); ++i) {
            const rbSrcLineClass& line = mLine[static_cast<size_t>(i)];
            if (line.mHasMarker && !mLabelIndex.contains(line.mMarker.toUpper())) mLabelIndex.insert(line.mMarker.toUpper(), i);
        }
        mLabelIndexSize = mLine.size();
    }
    return mLabelIndex.value(lookupKey(label), 0);
}

// ---- what the encoders look up ------------------------------------------------

VariableOperand rbDataClass::FindVariableOperand(QStringView text) const {
    VariableOperand r;
    for (size_t i = 1; i < mDIM.size(); ++i) {
        const rbDimClass& v = mDIM[i];
        const QString name = v.GetName();
        if (name.isEmpty()) continue;
        const int match = VariableNameMatch(text, name);
        if (match == kNotThisVariable) continue;
        if (match != kWholeVariable && !v.BitInRange(match)) {
            r.match = VariableOperand::BitOutOfRange;
            return r;
        }
        r.match = VariableOperand::Found;
        r.size = match == kWholeVariable ? v.WriteObjctValue(r.bytes) : v.WriteObjctValue(r.bytes, match);
        return r;
    }
    return r;
}

std::optional<QString> rbDataClass::VariableAtRam(int address) const {
    for (size_t k = 1; k < mDIM.size(); ++k) {
        const rbDimClass& v = mDIM[k];
        if (v.mError || v.GetAddress() > address || v.GetAddress() + v.GetTypeOfByte() <= address) continue;
        return v.GetName();
    }
    return std::nullopt;
}

int rbDataClass::LabelAddress(const QString& label) const {
    // The labels are hashed (first line wins, case ignored): a scan of every
    // line per jump made large programs quadratic to build.
    const int index = FindLabelLine(label);
    return index > 0 ? mLine[static_cast<size_t>(index)].mAddress : -1;
}

int rbDataClass::CodeSizeBefore(const CodeLine& line) const {
    // A line that is none of the table's (a test's own record) stands where
    // the record being encoded stands.
    const std::less_equal<const CodeLine*> le;
    int index = mTargetIndex;
    if (!mLine.empty() && le(&mLine.front(), &line) && le(&line, &mLine.back()))
        index = static_cast<int>(static_cast<const rbSrcLineClass*>(&line) - &mLine.front());
    int size = 0;
    const int last = qMin(index - 1, LineCount());
    for (int i = 1; i <= last; ++i) size += mLine[static_cast<size_t>(i)].GetObjectSize();
    return size;
}

void SetObjAddress(rbDataClass& doc) {
    int address = mrc3024::kCodeStart;
    for (int i = 1; i <= doc.LineCount(); ++i) {
        rbSrcLineClass& line = doc.Line(i);
        line.mAddress = address;
        address += line.GetObjectSize();
    }
}

// ---- loading ----------------------------------------------------------------

namespace {
// The program writes its sources as Shift-JIS; a file that is valid UTF-8
// with non-ASCII text in it was written elsewhere as UTF-8 (Shift-JIS text
// of any length almost never passes as UTF-8). Such a text goes through
// Shift-JIS and back when it can, so that it reads exactly as the same source
// saved by the program would; characters Shift-JIS cannot hold are kept as
// they are and reported.
QString DecodeSource(const QByteArray& bytes, QString* notShiftJis) {
    if (platform::TextEncoding::guessJapanese(bytes) != platform::TextEncoding::Japanese::Utf8)
        return TextUtilModule::SJISFileToText(bytes).text;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const TextUtilModule::FileBytes sjis = TextUtilModule::UTF8toSJISWinEOL(text);
    if (sjis.ok) return TextUtilModule::SJISFileToText(sjis.bytes).text;
    if (notShiftJis) *notShiftJis = sjis.badChars;
    return TextUtilModule::NormalizeLineEnds(text, dazaRorirUtil::gEOM);
}
}  // namespace

QString rbDataClass::LoadBytes(const QByteArray& bytes, QString* notShiftJis) {
    if (notShiftJis) notShiftJis->clear();
    QString text = DecodeSource(bytes, notShiftJis);
    // Before every line end the blanks go, then the tabs before them; blanks
    // in front of such tabs stay ("A \t" keeps "A "). In place, in one walk:
    // the text only gets shorter.
    const char16_t cr = dazaRorirUtil::gEOM.at(0).unicode();
    const qsizetype n = text.size();
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    qsizetype w = 0;          // end of the text kept so far
    qsizetype lineStart = 0;  // where the kept text of the current line starts
    for (qsizetype r = 0; r < n; ++r) {
        const char16_t c = d[r];
        if (c != cr) {
            d[w++] = c;
            continue;
        }
        while (w > lineStart && d[w - 1] == u' ') --w;
        while (w > lineStart && d[w - 1] == u'\t') --w;
        d[w++] = cr;
        lineStart = w;
    }
    text.truncate(w);
    return text;
}

QString rbDataClass::LoadData(const QString& file, bool* ok, QString* notShiftJis, QString* error) {
    if (ok) *ok = true;
    if (notShiftJis) notShiftJis->clear();
    if (error) error->clear();
    if (file.isEmpty()) return {};
    const platform::UserFileRead read = dazaRorirUtil::ReadDocumentFile(file, dazaRorirUtil::DocumentKind::DazaRorir);
    if (!read.ok()) {
        if (ok) *ok = false;
        if (error) *error = read.error;
        return {};
    }
    return LoadBytes(read.bytes, notShiftJis);
}

bool rbDataClass::OpenDazaRorir() {
    mLoadError.clear();
    mNotShiftJis.clear();
    if (mFile.isEmpty()) return true;
    const platform::UserFileRead read = dazaRorirUtil::ReadDocumentFile(mFile, dazaRorirUtil::DocumentKind::DazaRorir);
    if (read.ok()) {
        mData = LoadBytes(read.bytes, &mNotShiftJis);
        mDisk.remember(mFile, read.bytes);
    } else {
        // Keeping the file would let a later save replace it with an empty text.
        mLoadError = read.error;  // names the file and why, in one sentence
        mDisk.forget();
        mFile.clear();
        mData.clear();
        return false;
    }
    return true;
}

QString rbDataClass::ObjectFileName(const QString& sourceFile) {
    const QFileInfo info(sourceFile);
    QString name = info.fileName();
    const QString bas = QStringLiteral(".bas");
    if (name.endsWith(bas, Qt::CaseInsensitive)) name.chop(bas.size());
    name += QStringLiteral(".obj");
    return info.dir().filePath(name);
}
