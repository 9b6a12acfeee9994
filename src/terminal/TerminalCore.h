#pragma once
// The serial terminal's logic, without its window: the port list, the
// connection (its own port with the user's line settings, or the borrowed
// controller link when the chosen port is the controller's), the receive
// buffer, sending, the typed-key map and the hexadecimal send field.
// TerminalWindow (gui/) is a thin form over it.
#include "link/SerialLineSettings.h"
#include "link/SerialLink.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TransmitEngine;

namespace terminal {

class TerminalCore;

// A window that works through one terminal (the modem panel, the module
// terminal). It serves one terminal at a time: linking it to another
// terminal clears the first terminal's link.
class TerminalCompanion {
public:
    virtual ~TerminalCompanion();
    // A chunk received by the served terminal, uncut.
    virtual void SetReceiveData(const QByteArray& chunk) { (void)chunk; }
    // The served terminal closes (only the module terminal closes with it).
    virtual void TerminalClosing() {}
    TerminalCore* served() const { return mServed; }
    // The companion closes: the served terminal forgets it.
    void Unlink();

private:
    friend class TerminalCore;
    TerminalCore* mServed = nullptr;
};

// How a terminal reaches the controller link: the palette's engine, filled
// in by the program (nullptr when there is no palette).
std::function<TransmitEngine*()>& ControllerEngine();

class TerminalCore : public QObject {
    Q_OBJECT
public:
    // Without `link`, the terminal's own port is a QSerialPortLink; without
    // `lister`, the system's port list.
    explicit TerminalCore(SerialLink* link = nullptr, std::unique_ptr<PortLister> lister = nullptr,
                          QObject* parent = nullptr);
    ~TerminalCore() override;

    static constexpr int kBufferLimit = 20000;  // a reception past this keeps the last kBufferKeep
    static constexpr int kBufferKeep = 10000;
    static constexpr int kGatherMs = 20;  // a burst on the own port is read at once
    static const QList<int>& BaudRates();  // the 14 rates of the baud menu

    // --- the connection ---
    // The system's ports, and the controller's port as the palette names it
    // when the system does not list it (a device path the user typed there).
    void MakeSerialPortPopupMenu();
    const QStringList& Ports() const { return mPorts; }
    int PortRow() const { return mPortRow; }
    void PortPM_Change(int row);
    // Connects (the port named, or the chosen row when empty) or disconnects.
    void DoConnect(const QString& name = QString());
    void RbPortClose();
    bool mConnected = false;
    bool mController = false;
    int mBaud = 9600;
    SerialLineSettings mLine;
    // The connection's rate (the controller link's own when borrowed) and
    // the bits one byte takes on it: start, data, parity and stop bits.
    int LineRate() const;
    double BitsPerByte() const;

    // --- data ---
    QByteArray mData;
    // Writes the bytes unchanged on the connection; false (one beep) when
    // they did not go out: not connected, the palette busy, the line closed.
    bool SendData(const QByteArray& bytes);
    void SetReceiveData(const QByteArray& chunk);
    // A line sent on the user's behalf, shown in the receive field but kept
    // out of the buffer: the next reception redraws the field without it.
    void Echo(const QString& text) { emit echoed(text); }
    // What the terminal itself says among the received text (a lost line),
    // at the place in the buffer where it happened: both views show it on a
    // line of its own until Clear, or the buffer's cut, takes the place away.
    struct Notice {
        qsizetype at = 0;
        QString text;
    };
    const QList<Notice>& Notices() const { return mNotices; }
    void Clear();
    // A key typed into the receive field: sends its bytes and, when they went
    // out, appends the key to the buffer (the appended bytes in *kept). False
    // when nothing went out.
    bool KeyTyped(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  QByteArray* kept = nullptr);
    // The bytes a key sends, empty for none: Return and Enter CR LF, the
    // editing keys their codes, a key with Ctrl its control byte (Ctrl+C 3),
    // any other key its text as UTF-8, the line's encoding.
    static QByteArray KeyBytes(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The control byte of a key with Ctrl (letters, @ [ \ ] ^ _), -1 for none.
    static int ControlByte(int qtKey, Qt::KeyboardModifiers modifiers);
    // Backspace, Delete and the arrows: sent, and left to the field to act on.
    static bool IsEditingKey(int qtKey);

    // --- hexadecimal sending ---
    // The hex-send field changed from `mHexSndData` to `text`: the text to
    // keep (stray characters of what was just typed removed) and whether it
    // needed a correction (a beep).
    QString CheckHexSend(const QString& text, bool* corrected);
    QString mHexSndData;
    // The bytes of a hex-send text; false for an odd group longer than one
    // digit, which `oddGroup` then names.
    static bool ParseHexSend(const QString& text, QByteArray* bytes, QString* oddGroup = nullptr);
    // Sends the hex-send field's bytes. False when nothing went out;
    // `refusal` then says why (empty when a lost line was told in the view).
    bool HexSend(QString* refusal = nullptr);

    // --- companions ---
    void LinkRbt(TerminalCompanion* c) { link(c, true); }
    void LinkModem(TerminalCompanion* c) { link(c, false); }
    TerminalCompanion* mRbtw = nullptr;
    TerminalCompanion* mBSmw = nullptr;
    // The window closes: the connection is released, the module terminal closes.
    void Close();

signals:
    void connectedChanged(bool connected);
    void dataChanged();
    void portsChanged();
    void echoed(const QString& text);
    void noticed();

private:
    bool openOwnPort(const QString& name);
    bool connectBorrowed();
    void dropConnection();
    void loseConnection();
    void link(TerminalCompanion* c, bool rbt);
    void unlink(TerminalCompanion* c);
    friend class TerminalCompanion;

    std::unique_ptr<SerialLink> mOwnedLink;
    SerialLink* mLink;
    std::unique_ptr<PortLister> mLister;
    QStringList mPorts;
    QList<Notice> mNotices;
    QString mPortName;  // of the connection, as the user chose it
    int mPortRow = -1;
    QTimer mRecieveTimer;
    QPointer<TransmitEngine> mEngine;  // while borrowed
    QMetaObject::Connection mEngineClosed;
};

}  // namespace terminal
