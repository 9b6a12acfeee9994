#pragma once
// A window's one-line status (the palette's, a code window's): a text too
// long for its place ends in "..." where it is cut, and its help tag then
// holds the whole text. The whole text is always text(); the cut is worked
// out again when the line changes size.
#include <QLabel>

class StatusLine : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setStatus(const QString& text);
    // True when the text does not fit and is shown cut.
    bool isCut() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateHelpTag();
};
