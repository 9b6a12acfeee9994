// The simulated controller of a code window: simulator directives, the
// accelerometer, and the answers to the player's events, on a headless
// model with recording stand-ins for the port panel and the remote.
#include "model3d/model/ModelTestSupport.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/robotview/RobotView.h"
#include "codewindow/robotview/SimHost.h"
#include "gamepad/rbPadModule.h"
#include "model3d/Accelerometer.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/SpecialFolders.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using robotview::SimHost;

namespace {

// The host works on a real view and model, while lists and maps stand in for the panel and the
// remote. Robot type 2 is used throughout, so per-type settings are read at index 2 and type 0 can
// serve as the untouched neighbour.
class SimHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        modeltest::ResetConfiguration();
        // The type must be set before the view opens, because opening picks the model by it.
        robo3D::gDefaultRoboType = 2;
        // The pad mailbox and the preferences are shared by the whole process, so leftovers of an
        // earlier test are cleared here. A touch port of -1 means that none is set.
        rbPadModule::ResetForTests();
        auto& pref = dazaRorirUtil::Pref();
        pref.mKVSpeechRecognition = {};
        pref.mTouchSensorPort = {-1, -1, -1, -1};
        view.Open();
        host.tools.tickAdCheckBox = [this](int p) { ticked << p; };
        host.tools.setAdSlider = [this](int p, int v) { sliders[p] = v; };
        host.tools.adSlider = [this](int p) { return sliders.value(p); };
        // Reading a key also clears it, so a key press is answered once and the next read gives 0.
        host.tools.remocon = [this](int slot) { return std::exchange(remote[size_t(slot)], 0); };
        host.tools.digitalOut = [this](int p, int v) { outs << QPair<int, int>(p, v); };
    }
    robotview::RobotView view{std::make_shared<scene::Space3D>()};
    // The host refers to the view and so must be declared after it: members are destroyed in
    // reverse order, and the view outlives the host.
    SimHost host{view};
    QList<int> ticked;
    QMap<int, int> sliders;
    std::array<int, 10> remote{};
    QList<QPair<int, int>> outs;
};

TEST_F(SimHostTest, DirectivesSetTheRobotTypesSensors) {
    const QString source = QStringLiteral(
        "'<--ACCELEROMETER PITCH AD 9,40,60,80-->\r'<--ACCELEROMETER ROLL AD 3-->\r"
        "'<--DRENNIX TOUCH SENSOR AD 4-->\r'<--drennix speech recognition-->\rEND");
    const auto type0 = robo3D::gAccPitch[0];
    EXPECT_TRUE(host.PrepareSimulatoin(source));
    // Port 9 is not accepted and ends up as 6, while the three calibration numbers are kept. The
    // roll directive gives a port alone, so its three numbers become 0.
    EXPECT_EQ(robo3D::gAccPitch[2], (std::array<int, 4>{6, 40, 60, 80}));
    EXPECT_EQ(robo3D::gAccRoll[2], (std::array<int, 4>{3, 0, 0, 0}));
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[2], 4);
    // The touch sensor's slider is moved to 255 as part of the preparation, before the program
    // runs.
    EXPECT_EQ(sliders.value(4), 255);
    // The boxes are ticked in the order touch, pitch, roll, which is not the order of the source
    // lines.
    EXPECT_EQ(ticked, QList<int>({4, 6, 3}));
    EXPECT_FALSE(dazaRorirUtil::Pref().mKVSpeechRecognition[2]) << "letter case counts";
    EXPECT_EQ(robo3D::gAccPitch[0], type0) << "other types untouched";

    ticked.clear();
    // The second source shows what carries over. Pitch port 7 is valid and kept, touch port 12 is
    // not and replaces the earlier 4 by -1, and roll is not mentioned, so its port 3 from the
    // first run is ticked again.
    EXPECT_FALSE(host.PrepareSimulatoin(QStringLiteral("'<--ACCELEROMETER PITCH AD 7,1,2,3-->\r"
                                                       "'<--DRENNIX TOUCH SENSOR AD 12-->\r"
                                                       "'<--DRENNIX SPEECH RECOGNITION-->")));
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[2], -1);
    EXPECT_EQ(ticked, QList<int>({7, 3}));
    EXPECT_TRUE(dazaRorirUtil::Pref().mKVSpeechRecognition[2]);

    // Spoken recognition words: the voices are listed for the run.
    int listed = 0;
    host.listupVoice = [&] { ++listed; };
    // Three runs with three settings must give one listing in total, so two of the choices leave
    // the voices alone.
    for (int choice : {0, 2, 1}) {
        dazaRorirUtil::Pref().mSpeechRecognitionONOFF = choice;
        host.PrepareSimulatoin(QStringLiteral("END"));
    }
    // The preferences outlive this test, and SetUp does not set this field itself, so it is put
    // back by hand.
    dazaRorirUtil::Pref().mSpeechRecognitionONOFF = 0;
    EXPECT_EQ(listed, 1);
}

// The directives are the robot type's calibration from then on: after the
// program stops and the system starts again, the settings files hold them.
TEST_F(SimHostTest, DirectiveValuesOutliveARestartInTheSettingsFiles) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The settings files go to a temporary folder, so the test neither reads nor changes the
    // user's own preferences.
    platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, home.path());
    robo3D::ForgetModel3DPreferSession();
    robo3D::InstallPrefsHook();
    // Acts as a program start: a new preferences object replaces the old one and reads its data,
    // so values held just in memory are lost.
    auto start = [] {
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        dazaRorirUtil::gPref->ReadData();
    };
    start();

    EXPECT_TRUE(host.PrepareSimulatoin(QStringLiteral(
        "'<--ACCELEROMETER PITCH AD 9,40,60,80-->\r'<--ACCELEROMETER ROLL AD 3,30,50,70-->\r"
        "'<--DRENNIX TOUCH SENSOR AD 4-->\r'<--DRENNIX SPEECH RECOGNITION-->\rEND")));
    EXPECT_EQ(robo3D::gAccPitch[2], (std::array<int, 4>{6, 40, 60, 80}));

    // A restart: the configuration back to its defaults, then both files read.
    modeltest::ResetConfiguration();
    robo3D::ForgetModel3DPreferSession();
    start();
    EXPECT_EQ(robo3D::gAccPitch[2], (std::array<int, 4>{6, 40, 60, 80}));
    EXPECT_EQ(robo3D::gAccRoll[2], (std::array<int, 4>{3, 30, 50, 70}));
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[2], 4);
    EXPECT_TRUE(dazaRorirUtil::Pref().mKVSpeechRecognition[2]);

    // The globals, the hook and the folder override are undone before the temporary folder is
    // deleted at the end of the scope, so later tests do not look there.
    dazaRorirUtil::gPref.reset();
    dazaRorirUtil::setModel3DPrefs(nullptr);
    platform::SpecialFolders::clearOverrides();
    robo3D::ForgetModel3DPreferSession();
}

TEST_F(SimHostTest, AccelerometerFollowsTheBodyTilt) {
    // The numbers are the port and the readings for probe heights -90, 0 and 90. At 45 the slider
    // is 64 + 14 * 45 / 90 = 71, at -45 it is 64 - 16 * 45 / 90 = 56, and at 0.5 the rise of about
    // 0.08 still gives 64.
    robo3D::gAccPitch[2] = {0, 48, 64, 78};
    // Roll has no port, so its reading must be dropped and not sent to a slider numbered -1.
    robo3D::gAccRoll[2] = {-1, 0, 0, 0};
    // The slopes are derived from the calibration numbers and must be worked out again after these
    // change.
    robo3D::AccCalcSlop();
    view.ChangeFootGrounding(0);
    auto& body = *view.mRobo->mMotor[24]->mModel;
    struct Row {
        double probeY;
        int slider;
    };
    for (const Row& r : {Row{45, 71}, Row{-45, 56}, Row{0.5, 64}}) {
        // A turn about x that brings the pitch probe's y component to probeY.
        double angle = std::asin(r.probeY / 90);
        body.SetOrientation(scene::Quaternion::AboutAxis(1, 0, 0, angle));
        // Which way a positive angle moves the probe depends on the direction it points in. If the
        // height comes out wrong, the opposite turn is used.
        if (std::abs(body.Orientation().Transform(host.mForeVector).Y - r.probeY) > 1e-9)
            body.SetOrientation(scene::Quaternion::AboutAxis(1, 0, 0, -angle));
        host.CalcOrientaton();
        EXPECT_EQ(sliders.value(0), r.slider) << r.probeY;
    }
    EXPECT_FALSE(sliders.contains(-1));
}

TEST_F(SimHostTest, MoveTakesOneFullTurnOffTheBodyRotationPerEvent) {
    std::array<double, 24> angles{};
    angles.fill(100);
    angles[2] = 130;
    struct Row {
        double in, out;
    };
    // A full turn counts as 6.283. 13.0 becomes 6.717 and stays above a turn, because one event
    // takes off one turn at most, while exactly 6.283 becomes 0. Values within a turn pass
    // unchanged.
    for (const Row& r : {Row{7.0, 0.717}, Row{-7.0, -0.717}, Row{13.0, 6.717}, Row{6.283, 0}, Row{1.0, 1.0}}) {
        // The array holds the position in 0 to 2 and the rotation in 3 to 5. MOVE writes the
        // reduced angle back into it, so the caller goes on from the same value as the model.
        std::array<double, 6> body{0.5, 0, 0, r.in, 0, 0};
        host.MOVE(angles, body);
        EXPECT_NEAR(body[3], r.out, 1e-9) << r.in;
        EXPECT_NEAR(view.mRobo->mBodyAngle.X, r.out, 1e-9) << r.in;
    }
    EXPECT_DOUBLE_EQ(view.mRobo->mMotor[2]->GetAngle(), 130);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.X, 0.5);
}

TEST_F(SimHostTest, ProgramMemoryIsCopiedOnceAndBoundsChecked) {
    int copies = 0;
    host.transmitBlock = [&] {
        ++copies;
        return QByteArray(20, '\x01');
    };
    // The first access fetches the memory. A cell holds one byte, so 300 is stored as 300 - 256 =
    // 44.
    host.ROMPOKE(10, 300);
    EXPECT_EQ(host.ROMPEEK(10), 44);
    host.SetSimObjCode();  // a later run: the same memory
    EXPECT_EQ(host.ROMPEEK(10), 44);
    EXPECT_EQ(copies, 1);
    // With 20 bytes the last valid address is 19. A write outside is dropped and does not enlarge
    // the memory, and a read outside gives 0.
    host.ROMPOKE(20, 5);
    host.ROMPOKE(-1, 5);
    EXPECT_EQ(host.mObjCode.size(), 20);
    EXPECT_EQ(host.ROMPEEK(20), 0);
    EXPECT_EQ(host.ROMPEEK(-3), 0);
    EXPECT_EQ(host.ROMPEEK(0), 1);
}

TEST_F(SimHostTest, PortsRemoteAndLed) {
    // Port 52 also drives the model's LED: 1 makes it dark grey and -1 blue. The panel still
    // receives both values unchanged.
    host.DIGITAL_IO_OUT(52, 1);
    EXPECT_EQ(view.mRobo->mLEDColor.mDiffuseColor, (scene::Color{48, 48, 48}));
    host.DIGITAL_IO_OUT(52, -1);
    EXPECT_EQ(view.mRobo->mLEDColor.mDiffuseColor, (scene::Color{0, 84, 255}));
    EXPECT_EQ(outs, (QList<QPair<int, int>>{{52, 1}, {52, -1}}));
    remote[7] = 5;
    sliders[7] = 99;
    // The flag selects the remote over the slider. Once the key is used up the answer is 0 and
    // does not fall back to the slider's 99.
    EXPECT_EQ(host.AD(7, true), 5);
    EXPECT_EQ(host.AD(7, true), 0);
    EXPECT_EQ(host.AD(7, false), 99);
    EXPECT_EQ(host.AD(9, false), 0);
    EXPECT_EQ(host.REMOCON(12), 0);
}

TEST_F(SimHostTest, MailboxAnswersEtxErxAndRcin) {
    QString tx;
    host.tools.showTxText = [&](const QString& t) { tx = t; };
    // Reading empties the mailbox, and -1 stands for empty. This keeps a real 0 apart from no
    // answer.
    EXPECT_EQ(host.ERX(), 0) << "the mailbox holds 0 when the program starts";
    EXPECT_EQ(host.ERX(), -1);
    rbPadModule::SetResult(5);
    EXPECT_EQ(host.ERX(), 5);
    EXPECT_EQ(host.ERX(), -1);
    host.ETX(QStringLiteral("\"A\""));
    EXPECT_EQ(tx, "ETX \"A\"");
    EXPECT_EQ(host.ERX(), -1);
    EXPECT_EQ(host.RCIN(3), -1);

    int speechPanels = 0;
    host.tools.showSpeechRecognition = [&] { ++speechPanels; };
    // The player names the byte 128 as the ETX/ERX line does.
    const QString request = dazaRorirUtil::EtxByteText(128);
    // The request byte opens the panel when speech recognition is on for the robot type. The same
    // text is sent before and after switching it on, and the later "A" shows that other bytes do
    // not open it.
    host.ETX(request);
    EXPECT_EQ(speechPanels, 0) << "speech recognition off for the type";
    dazaRorirUtil::Pref().mKVSpeechRecognition[2] = true;
    host.ETX(request);
    host.ETX(QStringLiteral("\"A\""));
    EXPECT_EQ(speechPanels, 1);
}

TEST_F(SimHostTest, JointsGroundingAndDirections) {
    view.mRobo->mMotor[3]->SetAngle(112.6);
    // The angle is rounded to the nearest whole number here, so 112.6 reads as 113, unlike in the
    // pose copies, which cut the fraction off.
    EXPECT_EQ(host.CURRENT_ANGLE(3), 113);
    EXPECT_EQ(host.CURRENT_ANGLE(30), 0);
    EXPECT_EQ(host.CURRENT_ANGLE(-1), 0);
    host.SERVO(30, 100);  // nothing to set
    host.SERVO(2, 120);
    EXPECT_DOUBLE_EQ(view.mRobo->mMotor[2]->GetAngle(), 120);

    const int builds = view.mRobo->mBuildCount;
    // The model already stands on the right foot, so asking for it again must not cost a rebuild.
    host.CHANGE_GROUNDING(1);
    EXPECT_EQ(view.mRobo->mBuildCount, builds);
    host.CHANGE_GROUNDING(2);
    EXPECT_EQ(view.mRobo->mBuildCount, builds + 1);
    EXPECT_EQ(host.CURRENT_GROUNDING(), 2);

    std::vector<int> before(24);
    for (int c = 0; c < 24; ++c) before[size_t(c)] = view.mRobo->mMotor[size_t(c)]->GetDirection();
    // Unnamed channels also hold 0.0 here, which is a valid direction, so the host must go by the
    // named flags and not by the values.
    std::vector<double> dirs(24, 0.0);
    std::vector<bool> named(24, false);
    for (int c = 0; c < 6; ++c) {
        named[size_t(c)] = true;
        dirs[size_t(c)] = view.mRobo->mMotor[size_t(c)]->GetDirCmd() ? 0.0 : 1.0;  // the other way
    }
    host.DIR(dirs, named);
    // The two sides agree when channels 0 to 5 have changed direction and channels 6 to 23 have
    // not.
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(view.mRobo->mMotor[size_t(c)]->GetDirection() == before[size_t(c)], c >= 6) << c;
}

TEST_F(SimHostTest, NothingInstalledReadsZeroAndDropsOutputs) {
    // This empties all the panel callbacks, so the host has to test each one before calling it.
    // Inputs then read 0, outputs vanish, and preparing a program still succeeds.
    host.tools = {};
    EXPECT_EQ(host.AD(3, true), 0);
    EXPECT_EQ(host.AD(7, true), 0);
    EXPECT_EQ(host.DIGITAL_IO_IN(5), 0);
    EXPECT_EQ(host.DIGITAL_IO_BYTEIN(1), 0);
    host.DIGITAL_IO_OUT(3, 1);
    host.DIGITAL_IO_BYTEOUT(1, 255);
    host.ETX(QStringLiteral("\"A\""));
    EXPECT_EQ(host.REMOCON(1), 0);
    EXPECT_EQ(host.ROMPEEK(0), 0);
    EXPECT_TRUE(host.PrepareSimulatoin(QStringLiteral("'<--DRENNIX TOUCH SENSOR AD 4-->")));
}

}  // namespace
