// The object file: header, variable table and transmit block, written beside
// the source.
#include "compiler/frontend/ObjectFormat.h"
#include "platform/FileIdentity.h"
#include "platform/Localization.h"
#include "platform/SaveFile.h"
#include "compiler/frontend/rbDataClass.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/UiSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MRC3024_OBJECT_CODE {

QByteArray Header_HEADER() { return QByteArray(25, '\0') + QByteArray(100, ' '); }

QByteArray Header_OBJINFO(const QByteArray& code, const QString& name) {
    const QByteArray info = dazaRorirUtil::Header_PROGRAMINFO(code, name);
    if (info.isEmpty()) return {};
    return info + code;
}

}  // namespace MRC3024_OBJECT_CODE

QByteArray rbDataClass::MakeDimObject(const QByteArray& transmitBlock) {
    const int n = DimCount();
    QByteArray out = dazaRorirUtil::IntTo2Chr(n) + dazaRorirUtil::IntTo2Chr(static_cast<int>(transmitBlock.size()));
    if (n > 0) {
        mErrBoo = SetDimAddress();
        for (int k = 1; k <= n; ++k) out += mDIM[static_cast<size_t>(k)].GetObjectData();
    }
    return out + transmitBlock;
}

bool rbDataClass::SaveObjectData(QString* why) {
    if (mFile.isEmpty()) {
        platform::Beep();
        return false;
    }
    const QFileInfo source(mFile);
    const QString object = ObjectFileName(mFile);
    // The object file a link leads back to the source: writing it would put
    // the program's bytes in the source's place.
    if (platform::SameFile(object, mFile)) {
        if (why)
            *why = KV7_TEXT("rbDataClass.kObjectIsTheSource", "it is the source file %1 itself; the source is kept as it is")
                       .arg(source.fileName());
        return false;
    }
    // Only a default file the build chose is marked: a file the user named
    // that has vanished is not re-created as the marker, which would stand
    // for the text in the window. The code window tells the user instead.
    if (!source.exists() && mTempFile) {
        // Marks the default name as taken; the code window writes the source itself.
        QFile marker(mFile);
        const QByteArray text("KV7Basic file...");
        if (!marker.open(QIODevice::WriteOnly) || marker.write(text) != text.size()) {
            if (why) *why = marker.errorString();
            return false;
        }
        marker.close();
    }
    return platform::SaveFileAtomically(object, mObj, why);
}
