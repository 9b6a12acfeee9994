// Opening a motion file of the outside simulator: a notice, then an
// untitled code window with the converted SPEED/MOVE/WAIT text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/OpenLogic.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowHost.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/VorplexMotion.h"
#include "platform/UiSink.h"

namespace {
// The opener reaches the converter only through this interface, and just the converted text of the
// import result is passed on.
class Importer : public dazaRorirUtil::IMotionImporter {
public:
    QString GetDazaRorirMotionData(const QString& path) override {
        return motion::ImportVorplexFile(path).text;
    }
};

QString frame(double time, int knee) {
    VorplexFrameClass f;
    f.mFrame = time;
    f.mMotor = {100, 76, 145, 93, 100, 100, 100, 30, 80, 100, 100, 100,
                100, 30, 80,  100, 100, 100, 100, 76, 145, 93, 100, 100};
    // Index 2 is the one motor value that differs between frames; the other 23 stay fixed.
    f.mMotor[2] = knee;
    return f.GetVorplexMotionData();
}
}  // namespace

TEST(MotionOpen, NoticeThenUntitledWindowWithTheConvertedText) {
    QTemporaryDir dir;
    const QString srm = dir.filePath("walk.srm");
    QFile f(srm);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The value goes 145, 120, 145 at times 0, 0.5 and 1.0, so there is movement to convert in
    // both directions.
    f.write((frame(0, 145) + frame(0.5, 120) + frame(1.0, 145)).toLatin1());
    f.close();

    auto& sink = platform::recordingUiSink();
    // The sink is shared by the whole process; without the reset, earlier messages would spoil the
    // count of one below.
    sink.reset();
    CodeWindowHost host;
    Importer importer;
    dazaRorirUtil::DocumentOpener opener(host);
    // The opener is given a pointer, so the importer is declared first and is destroyed after it.
    opener.setMotionImporter(&importer);
    opener.OpenVorplex(srm);

    ASSERT_EQ(sink.messages.size(), 1) << "the notice comes first";
    CodeWindow* w = CodeWindowRegistry::instance().front();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "walk.bas");
    // The title comes from walk.srm, but no file is tied to the window.
    EXPECT_TRUE(w->Data().mFile.isEmpty());
    const QString text = w->EditorText();
    EXPECT_TRUE(text.contains("SPEED ")) << text.toStdString();
    EXPECT_TRUE(text.contains("MOVE G24,")) << text.toStdString();
    // Lets pending layout and paint events run before the window is grabbed as a picture.
    QApplication::processEvents();
    QDir().mkpath(KV7_TEST_OUTPUT);
    w->grab().save(QString(KV7_TEST_OUTPUT) + "/motion-import.png");
    // The answer must be in place before close(), as no user is there to reply to a question.
    sink.answers = {2};
    w->close();
}
