/*
 * Runs the choice of device, setting file and target as a chain of handlers. Each pop-up is
 * refilled with its signals blocked, and its handler is then called by hand, so a refill and a
 * user's choice take the same path: the device decides the files, the file and target decide
 * whether Start is enabled. The last started choices live in rbPadModule's statics and preselect
 * the rows of the next dialog. Start builds the mapping in mRPM, which SelectSetting hands back
 * once the modal loop ends.
 */
#include "gamepad/gui/GamePadControlWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "app/core/EtxErxAccess.h"
#include "app/core/GamePadChoice.h"
#include "app/widgets/DialogKeys.h"
#include "gamepad/GameInput.h"
#include "gamepad/PadEditorState.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/rbPadMgrClass.h"
#include "gamepad/rbPadModule.h"
#include "platform/Localization.h"

namespace gamepad {

namespace {

QLabel* rowCaption(QWidget* parent, const QString& text, int top) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(8, top, 104, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QComboBox* popup(QWidget* parent, int top) {
    auto* p = new QComboBox(parent);
    p->setGeometry(116, top, 174, 24);
    return p;
}

// Fills a pop-up and selects `row` without the change handler; the caller
// runs the handler once afterwards, as for a user's choice.
void refill(QComboBox* p, const QStringList& rows, int row) {
    // Clearing and refilling would otherwise run the handler for passing states, such as no row or
    // the first row. The old state is kept so that a pop-up the caller had already blocked stays
    // blocked.
    const bool blocked = p->blockSignals(true);
    p->clear();
    p->addItems(rows);
    p->setCurrentIndex(row);
    p->blockSignals(blocked);
}

}  // namespace

QString GamePadControlWindow::kGP_Edit() { return KV7_TEXT("GamePadControlWindow.kGP_Edit", "Edit"); }
QString GamePadControlWindow::kGP_Start() { return KV7_TEXT("GamePadControlWindow.kGP_Start", "Start"); }
QString GamePadControlWindow::kGP_Cancel() { return KV7_TEXT("GamePadControlWindow.kGP_Cancel", "Cancel"); }
QString GamePadControlWindow::kSimulation() { return KV7_TEXT("GamePadControlWindow.kSimulation", "Simulation"); }
QString GamePadControlWindow::kETxERxPort() { return KV7_TEXT("GamePadControlWindow.kETxERxPort", "ETX/ERX Port"); }
QString GamePadControlWindow::kDataPort() {
    return KV7_TEXT("GamePadControlWindow.kDataPort", "Audio Plug Connector");
}
QString GamePadControlWindow::kPortSetting() { return KV7_TEXT("GamePadControlWindow.kPortSetting", "Port"); }

// The dialog lives only for this call; the shared pointer is copied out before it is destroyed.
// Cancel, Edit and a Start that fails its checks leave it null.
std::shared_ptr<rbPadMgrClass> GamePadControlWindow::SelectSetting() {
    GamePadControlWindow w;
    w.exec();
    return w.mRPM;
}

GamePadControlWindow::GamePadControlWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KV7_TEXT("GamePadControlWindow.kTitle", "Game Pad Control"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(300, 180);
    setModal(true);

    StaticText1 = rowCaption(this, rbPadModule::kGP_InputDevice(), 12);
    DevicePop = popup(this, 11);
    StaticText2 = rowCaption(this, rbPadModule::kGP_Setting(), 44);
    LoadPM = popup(this, 43);
    StaticText3 = rowCaption(this, rbPadModule::kGP_Control(), 76);
    ControlPM = popup(this, 75);

    PortNameST = new QLabel(QStringLiteral("PortName"), this);
    PortNameST->setGeometry(8, 108, 208, 22);
    PortNameST->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown by SetPortName only while the ETX/ERX target is chosen, so this text is never seen as
    // it stands.
    PortNameST->hide();
    PortPB = new QPushButton(kPortSetting(), this);
    PortPB->setGeometry(222, 107, 68, 24);
    PortPB->setEnabled(false);

    PushButton3 = new QPushButton(kGP_Edit(), this);
    PushButton3->setGeometry(10, 144, 80, 26);
    PushButton2 = new QPushButton(kGP_Cancel(), this);
    PushButton2->setGeometry(110, 144, 80, 26);
    StartPB = new QPushButton(kGP_Start(), this);
    StartPB->setGeometry(210, 144, 80, 26);
    StartPB->setEnabled(false);
    dialogkeys::ReturnPresses(StartPB);

    connect(DevicePop, &QComboBox::currentIndexChanged, this, &GamePadControlWindow::DevicePop_Change);
    connect(LoadPM, &QComboBox::currentIndexChanged, this, &GamePadControlWindow::LoadPM_Change);
    connect(ControlPM, &QComboBox::currentIndexChanged, this, &GamePadControlWindow::ControlPM_Change);
    connect(PortPB, &QPushButton::clicked, this, &GamePadControlWindow::PortPB_Action);
    connect(PushButton3, &QPushButton::clicked, this, &GamePadControlWindow::PushButton3_Action);
    connect(PushButton2, &QPushButton::clicked, this, &GamePadControlWindow::PushButton2_Action);
    connect(StartPB, &QPushButton::clicked, this, &GamePadControlWindow::StartPB_Action);

    // Opening: the devices first, then the targets.
    if (!rbPadModule::gGIM) rbPadModule::gGIM = GameInputManager::Create();
    // ControlPM is still empty at this point, so the updateStart reached from here keeps Start
    // disabled. The ControlPM_Change call below checks again once a target row exists.
    LoadDevices();
    // The row order is the control number: 0 simulation, 1 ETX/ERX, 2 data port. ControlPM_Change
    // and StartPB_Action test for row 1, so a new target must not move it.
    refill(ControlPM, {kSimulation(), kETxERxPort(), kDataPort()}, TargetRowFor(rbPadModule::gGIM_SelectControl));
    ControlPM_Change();
}

void GamePadControlWindow::LoadDevices() {
    const QStringList names = SharedDeviceNames();
    // The device last started is looked up by name, since its row can differ from one opening to
    // the next.
    refill(DevicePop, names, DeviceRowFor(names, rbPadModule::gGIM_SelectDeviceName));
    DevicePop_Change();
}

void GamePadControlWindow::DevicePop_Change() {
    // Without a device the file list stays empty, which clears mFile through LoadPM_Change and
    // disables Start.
    mDevice = SharedDeviceAt(DevicePop->currentIndex());
    QStringList files;
    QString folder;
    if (mDevice) {
        folder = rbPadModule::GetSaveFolderForGamePad(kProductFolder, mDevice->Name());
        files = SettingFolderItems(folder);
    }
    refill(LoadPM, files, FileRowFor(files, rbPadModule::gGIM_SelectFileName));
    // Rows show file names and carry the full path as data. The paths must be in place before
    // LoadPM_Change reads the current row's data into mFile.
    for (int i = 0; i < files.size(); ++i) LoadPM->setItemData(i, QDir(folder).filePath(files.at(i)));
    LoadPM_Change();
}

void GamePadControlWindow::LoadPM_Change() {
    mFile = LoadPM->currentIndex() >= 0 ? LoadPM->currentData().toString() : QString();
    updateStart();
}

void GamePadControlWindow::ControlPM_Change() {
    // Must come before SetPortName, which takes the label's visibility from this button's enabled
    // state.
    PortPB->setEnabled(ControlPM->currentIndex() == 1);
    SetPortName();
    updateStart();
}

void GamePadControlWindow::updateStart() { StartPB->setEnabled(!mFile.isEmpty() && ControlPM->currentIndex() >= 0); }

void GamePadControlWindow::SetPortName() {
    PortNameST->setVisible(PortPB->isEnabled());
    // The hook may be unset; the label is then made from an empty text.
    const auto& label = dazaRorirUtil::EtxErxAccess::instance().portLabel;
    PortNameST->setText(PortLabelText(label ? label() : QString()));
    PortNameST->repaint();
}

void GamePadControlWindow::PortPB_Action() {
    // The user may have picked another port in the dialog, so the label is read again afterwards.
    if (const auto& dialog = dazaRorirUtil::EtxErxAccess::instance().showPortDialog) dialog();
    SetPortName();
}

// Opens the editor, then closes this modal dialog without a mapping, so that the editor can be
// used.
void GamePadControlWindow::PushButton3_Action() {
    GamePadEditorWindow::Instance();
    reject();
}

void GamePadControlWindow::PushButton2_Action() { reject(); }

void GamePadControlWindow::StartPB_Action() {
    // The file may have been deleted since the list was filled, so it is checked again. If a check
    // fails the dialog closes as if cancelled, and the remembered choices stay as they were.
    if (!mFile.isEmpty() && QFileInfo::exists(mFile) && mDevice) {
        rbPadModule::gGIM_SelectDeviceName = mDevice->Name();
        // Only the name is kept, since DevicePop_Change looks for it among the file names of the
        // device's folder.
        rbPadModule::gGIM_SelectFileName = QFileInfo(mFile).fileName();
        rbPadModule::gGIM_SelectControl = ControlPM->currentIndex();
        mRPM = std::make_shared<rbPadMgrClass>(mFile, mDevice->Name(), true);
        GamePadEditorWindow::ShowLoadProblem(mFile, mRPM->mLoadProblem);
        // Set before any window is given the mapping, so the window finds the target already in
        // place.
        mRPM->mControl = rbPadModule::gGIM_SelectControl;
        // For ETX/ERX only the responder window is shown here; the mapping reaches its user as
        // SelectSetting's result. Simulation (0) and data port (2) both hand it to the simulation
        // window.
        if (mRPM->mControl == 1) {
            if (const auto& show = dazaRorirUtil::EtxErxAccess::instance().showResponder) show();
        } else {
            GamePadSimWindow::Instance()->SetPadMnager(mRPM);
        }
        accept();
        return;
    }
    reject();
}

}  // namespace gamepad
