// Which file a name leads to: every spelling, link and hard link of one file
// is that file, and a name through a linked folder is the file the system
// opens, not the one a lexical clean-up of ".." would give.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "platform/FileIdentity.h"

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// home/x.bas, home/sub/, home/deep/inner/, home/deep/x.bas (another file of
// that name), home/up -> deep/inner, home/link.bas -> x.bas, home/hard.bas
// (a second name of x.bas); the current folder is home.
class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mHome = QDir(mDir.path()).canonicalPath();
        QDir home(mHome);
        ASSERT_TRUE(home.mkpath(QStringLiteral("sub")));
        ASSERT_TRUE(home.mkpath(QStringLiteral("deep/inner")));
        write(at("x.bas"), "END\r\n");
        write(at("deep/x.bas"), "OUT 1,1\r\n");
        ASSERT_TRUE(QFile::link(at("deep/inner"), at("up")));
        ASSERT_TRUE(QFile::link(QStringLiteral("x.bas"), at("link.bas")));
        ASSERT_EQ(::link(QFile::encodeName(at("x.bas")).constData(), QFile::encodeName(at("hard.bas")).constData()), 0);
        mWasIn = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(mHome));
    }
    void TearDown() override { QDir::setCurrent(mWasIn); }
    QString at(const char* name) const { return mHome + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir mDir;
    QString mHome;
    QString mWasIn;
};

TEST_F(FileIdentityTest, EveryNameOfOneFileIsThatFileAndNoOther) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        // x.bas, however it is named
        {"x.bas", "HOME/x.bas", true},
        {"./x.bas", "HOME/x.bas", true},
        {"sub/../x.bas", "HOME/x.bas", true},
        {"HOME//sub/./../x.bas", "x.bas", true},
        {"link.bas", "x.bas", true},
        {"hard.bas", "x.bas", true},
        {"hard.bas", "link.bas", true},
        // up/.. is deep, where the system looks: not home's x.bas
        {"up/../x.bas", "x.bas", false},
        {"up/../x.bas", "deep/x.bas", true},
        // Linux tells letter cases apart
        {"X.bas", "x.bas", false},
        // files not there yet: one place, however it is named
        {"new.bas", "./sub/../new.bas", true},
        {"up/../new.bas", "deep/new.bas", true},
        {"up/../new.bas", "new.bas", false},
        {"new.bas", "x.bas", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromLatin1(c.a).replace(QLatin1String("HOME"), mHome);
        const QString b = QString::fromLatin1(c.b).replace(QLatin1String("HOME"), mHome);
        EXPECT_EQ(platform::SameFile(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(platform::SameFile(b, a), c.same) << c.b << " / " << c.a;
    }
}

TEST_F(FileIdentityTest, AnAbsoluteNameResolvesItsFoldersAsTheSystemDoesAndKeepsItsOwnName) {
    const struct {
        const char* name;
        const char* absolute;
        const char* resolved;
    } cases[] = {
        {"x.bas", "x.bas", "x.bas"},
        {"./sub/../x.bas", "x.bas", "x.bas"},
        {"up/../x.bas", "deep/x.bas", "deep/x.bas"},
        {"link.bas", "link.bas", "x.bas"},  // the name the user chose is the window's title
        {"up/../new.bas", "deep/new.bas", "deep/new.bas"},
        {"gone/../new.bas", "new.bas", "new.bas"},
        {"up/", "deep/inner", "deep/inner"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::AbsoluteName(QLatin1String(c.name), mHome), at(c.absolute)) << c.name;
        EXPECT_EQ(platform::AbsoluteName(QLatin1String(c.name)), at(c.absolute)) << c.name << " from the current folder";
        EXPECT_EQ(platform::ResolvedPath(QLatin1String(c.name)), at(c.resolved)) << c.name;
    }
}

}  // namespace
