#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "btmodule/RbtModule.h"
#include "btmodule/RbtResources.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"

using namespace btmodule;

namespace {
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

// One run: the files are read once, raw; a later change on disk reaches
// neither the accessors nor the tables; a missing file logs one line.
TEST(RbtResources, ReadOncePerRunAndMissingFileLogged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Resources, dir.path());
    const QByteArray ref = "Description:d\r\nType:REQ\r\nOpcode:GAP_INQUIRY\r\nLength:3\r\nData:300501\r\n";
    write(dir.filePath("RbtCmdRef2.txt"), ref);
    write(dir.filePath("RbtOpcode.txt"), "GAP_INQUIRY (0x00)\n");
    write(dir.filePath("RbtGenericErrorCodes.txt"), "No error\n");
    platform::Log::clear();

    EXPECT_EQ(RbtCmdRef2(), ref);
    RbtCmdLoad2();
    const RbtTables& t = RbtModuleTables();
    ASSERT_EQ(t.gRbtCmd.size(), 2u);
    EXPECT_EQ(t.gRbtCmd[1]->mOpcode, 0);
    EXPECT_EQ(t.gRbtCmd[1]->mData, "300501");
    // The ACL table is loaded with the others; its file is missing here.
    EXPECT_TRUE(t.gRbtAclErr.isEmpty());
    ASSERT_EQ(platform::Log::lines().size(), 1);
    EXPECT_TRUE(platform::Log::lines()[0].contains("RbtACLErrorCodes"));

    write(dir.filePath("RbtCmdRef2.txt"), "Description:e\rType:CFM\rOpcode:X\r");
    write(dir.filePath("RbtOpcode.txt"), "X (0x05)\r");
    EXPECT_EQ(RbtCmdRef2(), ref);
    RbtCmdLoad2();
    ASSERT_EQ(t.gRbtCmd.size(), 2u);
    EXPECT_EQ(t.gRbtCmd[1]->mName, "GAP_INQUIRY");
    EXPECT_EQ(platform::Log::lines().size(), 1);

    write(dir.filePath("RbtACLErrorCodes.txt"), "head\n0x00 ok\n");
    EXPECT_EQ(RbtACLErrorCodes(), QByteArray());  // asked once, also when nothing was found
    EXPECT_EQ(platform::Log::lines().size(), 1);
    platform::SpecialFolders::clearOverrides();
}
