#pragma once
// Looks at a shown window as a reader does: every caption (label, button,
// check box, radio button, group box title, pop-up menu entry, list row,
// header section, menu title) must fit the room its widget gives it, a menu
// bar must show each of its menus, and no widget may be painted over
// another's text. Used by the caption test of the program's
// windows.
#include <QString>
#include <QStringList>

class QWidget;

namespace captions {

// One line per fault found in `window` and its visible children, each naming
// the widget, the text and what is wrong; empty when every caption reads.
// `elidedOnPurpose` names widgets (by object name or class) whose texts the
// window cuts by design; a list cell whose help tag holds its whole text
// counts as cut on purpose too. Controls parked outside the window and
// pop-up menus that are only their arrow show no text and are passed over.
QStringList CaptionFaults(QWidget* window, const QStringList& elidedOnPurpose = {});

}  // namespace captions
