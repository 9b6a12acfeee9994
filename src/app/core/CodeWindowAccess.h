#pragma once
// What a tool window may do to the source of a code window it did not make
// (usually the one activated last, gCodeWinRef.front()), without knowing
// the code window's class.
#include <QObject>
#include <QString>

namespace dazaRorirUtil {

class CodeWindowAccess {
public:
    virtual ~CodeWindowAccess() = default;
    virtual QString SourceText() const = 0;
    // The caret, in characters from the start (a selection's start).
    virtual int SourceCaret() const = 0;
    // Inserts statements at the caret on lines of their own (a selection
    // is not replaced), the caret after them.
    virtual void InsertAtCaret(const QString& text) = 0;
};

// The code window activated last, when it is still open.
CodeWindowAccess* FrontCodeWindow();

}  // namespace dazaRorirUtil
