#pragma once
// Two small rules of the controller palette: its traffic log (lines "R: "
// and "W: " with the bytes in hexadecimal, emptied when a command starts)
// and the close guard's decision.
#include <QByteArray>
#include <QString>
#include <functional>

namespace linktools {

class TrafficLog {
public:
    // "R: " + read bytes, then "W: " + written bytes, each line only when its
    // bytes are not empty; CR after each line.
    void SetLog(const QByteArray& read, const QByteArray& written);
    // The text and a CR, when the text is not empty.
    void SetLog(const QString& text);
    void clear() { mZelLog.clear(); }
    const QString& text() const { return mZelLog; }

private:
    QString mZelLog;
};

// True to refuse the palette's close. A close that is part of quitting is
// never refused (each code window then asks about its own text). A user's
// close is refused while `anyUnsaved` says a code window holds unsaved text,
// and also when that check itself fails: nothing is lost on a guess.
bool RefusePaletteClose(bool appQuitting, const std::function<bool()>& anyUnsaved);

}  // namespace linktools
