#pragma once
// Small pieces the per-type pages share: a page's group box, labels and
// buttons at form positions, popups rebuilt with an extra row, messages.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <optional>

namespace prefswindow {

QGroupBox* makeCaptioned(QGroupBox* box, const QString& caption);
QLabel* pageLabel(QWidget* parent, const QString& text, const QRect& r);
QPushButton* pageButton(QWidget* parent, const QString& text, const QRect& r);
// A picture from the resources in a label of its own size.
QLabel* pagePicture(QWidget* parent, const QString& file, const QPoint& at);
// Rebuilds the popup: its rows, then an extra row for `extra` when given,
// and selects `row` (-1 none); no change signal.
void fillPopup(QComboBox* popup, const QStringList& rows, const std::optional<int>& extra, int row);
// A caution with an OK button, an information box (a good outcome) with
// OK; the answer of a question (true: action).
void showCaution(const QString& message);
void showNote(const QString& message);
bool askQuestion(const QString& message, const QString& action, const QString& explanation = {});
QString kInitBtn();
// The rows of the individual page list, which are also the pages' captions.
QStringList IndividualPageCaptions();

}  // namespace prefswindow
