#pragma once
// Small builders the four common pages share: each page is a group box of
// the page area's size whose controls sit at fixed places, as the other
// forms of the program do.
#include <QFont>
#include <QGroupBox>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace prefswindow {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 360;

// The page's group box: its caption in 12-point bold. The box's font is
// the caption's, so every control takes its own font from PageFont.
void SetUpPage(QGroupBox* page, const QString& caption);
// The program's font at a pixel size (0: the system size).
QFont PageFont(int size);
// The font with every attribute its own (a child's font otherwise takes the
// attributes it leaves unset from its parent).
QFont Plain(QFont font);
QLabel* PageLabel(QWidget* parent, const QString& text, const QRect& r, int size, Qt::Alignment align = Qt::AlignLeft,
                  bool heading = false);
QCheckBox* PageCheckBox(QWidget* parent, const QString& text, const QRect& r, int size);
QLineEdit* PageField(QWidget* parent, const QRect& r, int size);
// A text field's edits into `text`, as they are typed.
void BindText(QLineEdit* field, QString& text);

}  // namespace prefswindow
