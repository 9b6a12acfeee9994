#pragma once
// The part models of the humanoid and the floors: 3DMF text files in the
// "models" folder of the program's resources, read whole on first use and
// kept. A missing file gives empty text (an empty part) and is not retried.
#include <QString>

namespace robo3D {

QString PartModelText(const QString& fileName);
void ClearPartModelTexts();  // tests that swap the resources folder

}  // namespace robo3D
