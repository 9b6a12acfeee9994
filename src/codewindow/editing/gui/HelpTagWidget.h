#pragma once
// The motor help tag: a small pale-yellow label with one or two lines of
// bold 12-point text, drawn once per motor and moved with the pointer.
#include <QWidget>

namespace editing {

class HelpTagWidget : public QWidget {
    Q_OBJECT
public:
    explicit HelpTagWidget(QWidget* parent = nullptr);
    // Measures and draws the text; the size follows it.
    void setTagText(const QString& text);
    QString tagText() const { return mText; }
    void clearPicture() { mText.clear(); mPicture = QPixmap(); update(); }
    bool hasPicture() const { return !mPicture.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString mText;
    QPixmap mPicture;
};

}  // namespace editing
