#pragma once
// What the compiler says of a source, for the player's tests: a program the
// player's tests run is one the compiler compiles.
#include "support/CheckBuild.h"

// The compiler's error messages ("line: message"), cautions left out.
inline QStringList CompilerErrors(const QString& source) { return CheckCompile(source).errors; }
