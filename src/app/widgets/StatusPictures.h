#pragma once
// The 16 x 16 error and caution markers of the code window's result list,
// made in start-up step 0 (or by the first window that needs them).
#include <QImage>

namespace dazaRorirUtil {
extern QImage gScopeStop;
extern QImage gScopeCaution;
void InitPicture();
}  // namespace dazaRorirUtil
