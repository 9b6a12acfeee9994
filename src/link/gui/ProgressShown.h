#pragma once
// How every progress bar of the controller tools shows an exchange's count.
#include <QProgressBar>

namespace linkgui {

// Shows value of maximum. A maximum of 0 (an exchange whose length is not
// known) would make Qt draw a busy bar, which reads as full for the whole
// run: such a bar stays empty until a count is known.
void ShowProgress(QProgressBar& bar, int value, int maximum);

}  // namespace linkgui
