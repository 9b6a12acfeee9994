#pragma once
// Looks at a shown window's form as a user meets it: no visible control lies
// over another or outside the window, none is squeezed to nothing (a slider
// to a stub too short to drag), and every
// caption reads whole (the caption check); at the size the window opened
// with and at its minimum size. Also whether a window lies wholly inside the
// screen's free area. Used by the window-rule tests of the program.
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace layoutcheck {

// One line per fault of `window` as it stands now, each naming the controls.
QStringList FormFaults(QWidget* window);

// The faults of `window` at the size it has now and at its minimum size,
// each line led by `name` and the size; the window gets its size back.
QStringList FaultsAtItsSizes(QWidget* window, const QString& name);

// Empty when the window's frame lies inside `available`, else one line.
QStringList PlacementFaults(QWidget* window, const QRect& available, const QString& name);

}  // namespace layoutcheck
