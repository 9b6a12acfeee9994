// The picture readers of dropped files and the snapshots' JPEG segment walk
// (comment read and rewrite) take any bytes without reading outside them;
// the colouring and help-tag resolvers take any line.
#include "codewindow/editing/HelpTag.h"
#include "codewindow/editing/LineColoring.h"
#include "codewindow/editing/PictureText.h"
#include "snapshots/jpeg/JPEGClass.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));  // own copy, exact size
    editing::JpegComment(bytes);
    JPEGClass jpeg(bytes);
    jpeg.GetComment();
    jpeg.DietExif(true);
    jpeg.GetJpegData(false);
    jpeg.SetComment(bytes.left(64));
    jpeg.GetJpegData(true);
    editing::TiffPageText(bytes);
    const QString line = QString::fromUtf8(bytes.left(400));
    editing::ClassifyLine(line);
    editing::ResolveHelpTag(line, size > 0 ? data[0] : 0);
    return 0;
}
