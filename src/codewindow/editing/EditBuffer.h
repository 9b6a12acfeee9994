#pragma once
// The editor as the editing operations see it: a text with CR line ends, a
// selection, and "replace the selection" as the one way to change the text
// (so every change runs the editor's ordinary text-change handling). The
// widget implements it over its document; StringBuffer is the headless one.
#include <QString>
#include <functional>

namespace editing {

class EditBuffer {
public:
    virtual ~EditBuffer() = default;
    virtual QString text() const = 0;  // CR line ends
    virtual int selStart() const = 0;  // 0-based
    virtual int selLength() const = 0;
    virtual void setSelection(int start, int length) = 0;  // clamped to the text
    virtual void replaceSelection(const QString& s) = 0;    // an ordinary edit

    // Line queries; lines count from 0, offsets from 0. The defaults scan the
    // text; the widget answers from its document.
    virtual int textLength() const { return int(text().size()); }
    virtual int lineCount() const;          // CR-separated fields (>= 1)
    virtual int lineAt(int offset) const;   // line holding offset (clamped)
    virtual int lineStart(int line) const;  // offset of the line's first character (clamped)
    virtual QString lineText(int line) const;  // without its CR

    // Hooks into the window: recolouring, scrolling, focus. Defaults do nothing.
    virtual void queueRecolour(int line) {}
    virtual void setFirstVisibleLine(int line) {}
    virtual void focusEditor() {}

    // Convenience.
    int selLineStart() const { return lineAt(selStart()); }
    QString selectedText() const { return text().mid(selStart(), selLength()); }
};

// A plain string with a selection; `onChange` runs after every replacement,
// as the widget's text-change handler does.
class StringBuffer : public EditBuffer {
public:
    explicit StringBuffer(QString text = {}) : mText(std::move(text)) {}
    QString text() const override { return mText; }
    int selStart() const override { return mStart; }
    int selLength() const override { return mLength; }
    void setSelection(int start, int length) override;
    void replaceSelection(const QString& s) override;
    void queueRecolour(int line) override { if (onRecolour) onRecolour(line); }
    void setFirstVisibleLine(int line) override { firstVisible = std::max(0, line); }

    std::function<void()> onChange;
    std::function<void(int)> onRecolour;
    int firstVisible = 0;
    int changes = 0;

private:
    QString mText;
    int mStart = 0, mLength = 0;
};

}  // namespace editing
