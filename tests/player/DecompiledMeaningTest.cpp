// Generated programs run twice in the player: as written, and as the
// decompiler reads their object code back. The decompiled text states what
// the compiled bytes mean, so a line that the compiler reads otherwise than
// the player (a part of an expression left out, a variable of another width,
// a statement taken for a label) ends with other RAM bytes or LCD text.
#include <gtest/gtest.h>

#include "GeneratedPrograms.h"
#include "decompiler/rbDecompile.h"
#include "support/CheckBuild.h"

namespace {

using namespace generated;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kPrograms = 100;
#else
constexpr int kPrograms = 400;
#endif

TEST(DecompiledMeaning, GeneratedProgramsEndAlikeAsWrittenAndAsDecompiled) {
    int compiled = 0;
    QStringList differences;
    for (int n = 0; n < kPrograms; ++n) {
        const QString source = PlayerHarness::Source(ProgramMaker(quint32(5000 + n)).Make());
        const CheckBuild build = CheckCompile(source);
        if (!build.errors.isEmpty()) continue;
        ++compiled;
        const QString decompiled = rbDecompile(build.block).SourceText();
        const Outcome written = RunInPlayer(source, kRamBytes);
        const Outcome decoded = RunInPlayer(decompiled, kRamBytes);
        if (!EndedAlike(written, decoded))
            differences << Difference(written, decoded, source, decompiled);
    }
    EXPECT_GT(compiled, kPrograms / 4) << "the maker writes programs the compiler takes";
    EXPECT_EQ(differences.size(), 0) << differences.value(0).toStdString();
}

}  // namespace
