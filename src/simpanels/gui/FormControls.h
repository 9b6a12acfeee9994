#pragma once
// Small makers for the panels' forms: a control placed, with its text size
// in screen pixels (the size the forms were drawn with).
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace simpanels {

void SetTextSize(QWidget* w, int pixels);
// A plain push button that takes no focus.
QPushButton* MakeBevel(QWidget* parent, const QString& caption, const QRect& geometry, int textSize);
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, int textSize);

}  // namespace simpanels
