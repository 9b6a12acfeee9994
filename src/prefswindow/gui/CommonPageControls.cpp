/*
 * Builds the labels, check boxes and fields of a common page at fixed places. SetUpPage gives the
 * group box its caption font, which Qt would pass on to the child widgets, so the builders go
 * through PageFont and Plain to set size, family, weight, italic and underline themselves.
 * BindText ties a field to a string kept elsewhere.
 */
#include "prefswindow/gui/CommonPageControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace prefswindow {

namespace {
template <class W>
W* sized(W* w, const QRect& r, int size) {
    w->setFont(PageFont(size));
    w->setGeometry(r);
    return w;
}
}  // namespace

void SetUpPage(QGroupBox* page, const QString& caption) {
    page->setTitle(caption);
    page->setFixedSize(kPageWidth, kPageHeight);
    QFont f = QApplication::font();
    f.setPixelSize(12);  // the form's points are pixels here
    f.setBold(true);
    page->setFont(f);
}

QFont PageFont(int size) {
    QFont f = QApplication::font();
    // For size 0 the point size is set to its own value, which marks it as set, so the box's 12
    // pixels are not inherited.
    if (size > 0)
        f.setPixelSize(size);
    else
        f.setPointSizeF(f.pointSizeF());
    return Plain(f);
}

QFont Plain(QFont font) {
    // Each attribute set, so nothing is taken over from the box's caption font.
    font.setFamily(font.family());
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

QLabel* PageLabel(QWidget* parent, const QString& text, const QRect& r, int size, Qt::Alignment align, bool heading) {
    auto* l = sized(new QLabel(text, parent), r, size);
    QFont f = l->font();
    f.setBold(heading);
    f.setUnderline(heading);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QCheckBox* PageCheckBox(QWidget* parent, const QString& text, const QRect& r, int size) {
    return sized(new QCheckBox(text, parent), r, size);
}

QLineEdit* PageField(QWidget* parent, const QRect& r, int size) { return sized(new QLineEdit(parent), r, size); }

void BindText(QLineEdit* field, QString& text) {
    // The text goes in before the connection, so this first fill is not written back. The string
    // is held by reference and must outlive the field.
    field->setText(text);
    QObject::connect(field, &QLineEdit::textChanged, field, [&text](const QString& t) { text = t; });
}

}  // namespace prefswindow
