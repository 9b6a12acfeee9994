#pragma once
// Minimal windows that stand in for the controller palette and the code
// window until those exist: each carries the menu bar and keeps the
// program-wide registrations (the palette in gTw, code windows in the
// Window menu and the open-window list) the real windows keep.
#include <QMainWindow>

#include "app/core/ControllerPalette.h"
#include "app/gui/MenuBar.h"

class QLabel;
class QPlainTextEdit;

class StandInPalette : public QMainWindow, public MenuTarget, public dazaRorirUtil::IControllerPalette {
    Q_OBJECT
public:
    StandInPalette();
    ~StandInPalette() override;
    void RbCmdSend(const QString& command, const QByteArray& data) override;
    void MyCmd_GET_PROGRAM_CODE() override;
    void SetGamePadValueAndClick(bool value) override;
    void ShowPalette() override;
    bool menuAction(const QString&, int) override { return false; }
    KV7MenuBar* bar() const { return mBar; }
    QStringList mCommands;  // the commands handed over, for tests

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    KV7MenuBar* mBar;
    QLabel* mStatus;
};

class StandInCodeWindow : public QMainWindow, public MenuTarget {
    Q_OBJECT
public:
    // path: the document's file; empty for an untitled document.
    StandInCodeWindow(const QString& path, const QString& title, const QString& text);
    ~StandInCodeWindow() override;
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;
    QString file() const { return mFile; }
    KV7MenuBar* bar() const { return mBar; }
    // "Untitled" + two digits + ".bas", the first number no open window uses.
    static QString untitledTitle();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString mFile;
    KV7MenuBar* mBar;
    QPlainTextEdit* mText;
};
