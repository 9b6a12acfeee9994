#pragma once
// The palette's one-line status: a text too long for its place ends in
// "..." where it is cut, and its help tag then holds the whole text. The
// whole text is always text(); the cut is worked out again when the line
// changes size.
#include <QLabel>

namespace linkgui {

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

}  // namespace linkgui
