#include "terminal/TerminalCore.h"

#include "link/PortOpenAdvice.h"
#include "link/TransmitEngine.h"
#include "link/tools/PortChoice.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QRegularExpression>

namespace terminal {

namespace {

// "0x" and "&h" in any case, and blanks: what separates the digit groups.
const QRegularExpression& separators() {
    static const QRegularExpression re(QStringLiteral("0x|&h|\\s+"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool validHexText(const QString& text) {
    QString rest = text;
    rest.remove(separators());
    for (const QChar c : rest)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))) return false;
    return true;
}

}  // namespace

std::function<TransmitEngine*()>& ControllerEngine() {
    static std::function<TransmitEngine*()> engine;
    return engine;
}

TerminalCompanion::~TerminalCompanion() { Unlink(); }

void TerminalCompanion::Unlink() {
    if (mServed) mServed->unlink(this);
    mServed = nullptr;
}

const QList<int>& TerminalCore::BaudRates() {
    static const QList<int> rates = {2400,  4800,  7200,   9600,   14400,  19200,  28800,
                                     38400, 57600, 76800, 115200, 230400, 460800, 921600};
    return rates;
}

TerminalCore::TerminalCore(SerialLink* link, std::unique_ptr<PortLister> lister, QObject* parent)
    : QObject(parent), mLister(std::move(lister)) {
    if (!link) {
        mOwnedLink = std::make_unique<QSerialPortLink>();
        link = mOwnedLink.get();
    }
    mLink = link;
    if (!mLister) mLister = std::make_unique<PortLister>();
    mRecieveTimer.setSingleShot(true);
    mRecieveTimer.setInterval(kGatherMs);
    // The first arrival arms the timer and later ones leave it: a steady
    // stream is still shown every 20 ms instead of only when it pauses.
    connect(mLink, &SerialLink::readyRead, this, [this] {
        if (!mRecieveTimer.isActive()) mRecieveTimer.start();
    });
    connect(&mRecieveTimer, &QTimer::timeout, this, [this] { SetReceiveData(mLink->readAll()); });
    connect(mLink, &SerialLink::failed, this, [this](const QString&) {
        if (mConnected && !mController) loseConnection();
    });
}

TerminalCore::~TerminalCore() {
    Close();
}

// ---------------------------------------------------------------------------
// The connection

static QString controllerPortName(TransmitEngine* e) {
    if (!e || !e->Settings().mPortInfo) return {};
    return e->Settings().mPortInfo->mName;
}

void TerminalCore::MakeSerialPortPopupMenu() {
    if (mConnected) return;  // the list stays as the connection was made
    mPorts.clear();
    for (const SerialPortInfo& p : mLister->ports()) mPorts << p.mName;
    // Only through this row can a terminal share the controller's connection.
    const QString controller = controllerPortName(ControllerEngine() ? ControllerEngine()() : nullptr);
    if (!controller.isEmpty() && !mPorts.contains(controller)) mPorts << controller;
    mPortRow = -1;
    emit portsChanged();
    if (!mPorts.isEmpty()) PortPM_Change(0);
}

void TerminalCore::PortPM_Change(int row) {
    if (mConnected || row < 0 || row >= mPorts.size()) return;
    mPortRow = row;
    TransmitEngine* e = ControllerEngine() ? ControllerEngine()() : nullptr;
    const QString controller = controllerPortName(e);
    if (!controller.isEmpty() && mPorts[row] == controller) {
        mController = true;
        // A link the palette keeps open is borrowed at once.
        if (e->mZelOpen && !e->IsBusy() && e->AddBorrower()) {
            mEngine = e;
            mConnected = true;
            mPortName = controller;
            mEngineClosed = connect(e, &TransmitEngine::portClosed, this, &TerminalCore::loseConnection);
        }
    } else {
        mController = false;
    }
    emit connectedChanged(mConnected);
}

void TerminalCore::DoConnect(const QString& name) {
    if (mConnected) {
        dropConnection();
        return;
    }
    const QString port = name.isEmpty() && mPortRow >= 0 ? mPorts[mPortRow] : name;
    TransmitEngine* e = ControllerEngine() ? ControllerEngine()() : nullptr;
    const QString controller = controllerPortName(e);
    if (!controller.isEmpty() && port == controller) {
        mController = true;
        mConnected = connectBorrowed();
    } else {
        mController = false;
        mConnected = openOwnPort(port);
    }
    emit connectedChanged(mConnected);
}

bool TerminalCore::connectBorrowed() {
    TransmitEngine* e = ControllerEngine()();
    // The controller may be in the middle of another tool's command.
    if (e->IsBusy()) {
        platform::Beep();
        return false;
    }
    if (!e->RbPortOpen()) return false;  // the palette has beeped and said why
    e->AddBorrower();
    mEngine = e;
    mPortName = controllerPortName(e);
    mEngineClosed = connect(e, &TransmitEngine::portClosed, this, &TerminalCore::loseConnection);
    return true;
}

bool TerminalCore::openOwnPort(const QString& name) {
    if (mConnected) return true;
    // A listed name, or a device path typed as in the palette's port dialog.
    const std::optional<SerialPortInfo> port = linktools::ResolvePortEntry(mLister->ports(), name);
    const QString path = port ? port->devicePath() : QString();
    if (path.isEmpty()) {
        platform::Beep();
        return false;
    }
    QString detail;
    if (const SerialOpenError err = mLink->openWith(path, mBaud, mLine, &detail); err != SerialOpenError::None) {
        TellPortNotOpened(name, PortOpenAdvice(err, path), KV7_TEXT("TerminalWindow.kTitleTerminal", "Terminal"));
        return false;
    }
    mPortName = name;
    return true;
}

int TerminalCore::LineRate() const { return mController && mEngine ? mEngine->LineRate() : mBaud; }

double TerminalCore::BitsPerByte() const {
    if (mController) return 10;  // the controller link is always 8N1
    const double stop = mLine.stopBits == SerialLineSettings::StopBits::Two          ? 2
                        : mLine.stopBits == SerialLineSettings::StopBits::OneAndHalf ? 1.5
                                                                                     : 1;
    return 1 + mLine.dataBits + (mLine.parity == SerialLineSettings::Parity::None ? 0 : 1) + stop;
}

void TerminalCore::RbPortClose() {
    if (!mConnected) return;
    if (mController) {
        if (mEngine) {
            disconnect(mEngineClosed);
            mEngine->ReleaseBorrower();
        }
        mEngine = nullptr;
    } else {
        mRecieveTimer.stop();
        mLink->close();
    }
}

// The user disconnected, or the port went away under the terminal (the
// palette closed it, or the line failed). The terminal shows "Connect" again.
// A palette that has already closed has no borrowers left to release.
void TerminalCore::dropConnection() {
    if (!mConnected) return;
    RbPortClose();
    mConnected = false;
    mController = false;
    emit connectedChanged(false);
}

// The line went away without the user's Disconnect: the window says so
// among the received text, where the user was reading, naming the port.
void TerminalCore::loseConnection() {
    if (!mConnected) return;
    dropConnection();
    mNotices.append({mData.size(), KV7_TEXT("TerminalWindow.kLineLost", "The line on %1 was lost.").arg(mPortName)});
    emit noticed();
}

// ---------------------------------------------------------------------------
// Data

bool TerminalCore::SendData(const QByteArray& bytes) {
    bool sent = false;
    if (mConnected && !mController) {
        // Flushing pushes the output out; nothing that has arrived is dropped.
        sent = mLink->write(bytes) && mLink->waitUntilSent(true);
        if (!sent) loseConnection();
    } else if (mConnected && mEngine) {
        QPointer<TerminalCore> self(this);
        if (!mEngine->mZelOpen) {
            loseConnection();  // a write on a closed link is a disconnect
        } else if (mEngine->BorrowForTerminal([self](const QByteArray& chunk) {
                       if (self) self->SetReceiveData(chunk);
                   })) {
            sent = mEngine->TerminalWrite(bytes);
            if (!sent) loseConnection();
        }
    }
    if (!sent) platform::Beep();
    return sent;
}

void TerminalCore::SetReceiveData(const QByteArray& chunk) {
    mData += chunk;
    if (mData.size() > kBufferLimit) {
        const qsizetype cut = mData.size() - kBufferKeep;
        mData = mData.right(kBufferKeep);
        // A notice keeps its place in what is left; one whose place is gone goes too.
        for (Notice& n : mNotices) n.at -= cut;
        mNotices.removeIf([](const Notice& n) { return n.at < 0; });
    }
    if (mRbtw && mRbtw->mServed == this) mRbtw->SetReceiveData(chunk);
    emit dataChanged();
}

void TerminalCore::Clear() {
    mData.clear();
    mNotices.clear();
    emit dataChanged();
}

int TerminalCore::ControlByte(int key, Qt::KeyboardModifiers modifiers) {
#ifdef Q_OS_MACOS
    const Qt::KeyboardModifier control = Qt::MetaModifier;  // the Control key; Ctrl is Command there
#else
    const Qt::KeyboardModifier control = Qt::ControlModifier;
#endif
    if (!(modifiers & control)) return -1;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_At: return 0x00;
    case Qt::Key_BracketLeft: return 0x1B;
    case Qt::Key_Backslash: return 0x1C;
    case Qt::Key_BracketRight: return 0x1D;
    case Qt::Key_AsciiCircum: return 0x1E;
    case Qt::Key_Underscore: return 0x1F;
    default: return -1;
    }
}

bool TerminalCore::IsEditingKey(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete: return true;
    default: return false;
    }
}

QByteArray TerminalCore::KeyBytes(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (const int control = ControlByte(key, modifiers); control >= 0) return QByteArray(1, char(control));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QByteArrayLiteral("\r\n");
    case Qt::Key_Backspace: return QByteArray(1, '\x08');
    case Qt::Key_Left: return QByteArray(1, '\x1C');
    case Qt::Key_Right: return QByteArray(1, '\x1D');
    case Qt::Key_Up: return QByteArray(1, '\x1E');
    case Qt::Key_Down: return QByteArray(1, '\x1F');
    case Qt::Key_Delete: return QByteArray(1, '\x7F');
    default: return text.toUtf8();
    }
}

bool TerminalCore::KeyTyped(int key, const QString& text, Qt::KeyboardModifiers modifiers, QByteArray* kept) {
    const QByteArray bytes = KeyBytes(key, text, modifiers);
    if (bytes.isEmpty()) return false;
    if (!SendData(bytes)) return false;
    // The buffer keeps the key itself: CR for Return, 3 for Enter. The window
    // shows the key; a refresh from the buffer comes with the next reception.
    const QByteArray keptBytes = key == Qt::Key_Return  ? QByteArray(1, '\r')
                                 : key == Qt::Key_Enter ? QByteArray(1, '\x03')
                                                        : bytes;
    mData += keptBytes;
    if (kept) *kept = keptBytes;
    return true;
}

// ---------------------------------------------------------------------------
// Hexadecimal sending

QString TerminalCore::CheckHexSend(const QString& text, bool* corrected) {
    if (corrected) *corrected = false;
    if (validHexText(text)) {
        mHexSndData = text;
        return text;
    }
    // Only what was just typed or pasted (between the unchanged start and end)
    // loses its stray characters; the rest of the field stays as it was.
    const QString& before = mHexSndData;
    int head = 0;
    while (head < before.size() && head < text.size() && before[head] == text[head]) ++head;
    int tail = 0;
    while (tail < before.size() - head && tail < text.size() - head &&
           before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    QString typed = text.mid(head, text.size() - head - tail);
    QString kept;
    for (const QChar c : typed) {
        const QString candidate = text.left(head) + kept + c + text.right(tail);
        if (validHexText(candidate)) kept += c;
    }
    QString result = text.left(head) + kept + text.right(tail);
    if (!validHexText(result)) result = before;
    if (corrected) *corrected = true;
    mHexSndData = result;
    return result;
}

bool TerminalCore::ParseHexSend(const QString& text, QByteArray* bytes, QString* oddGroup) {
    QByteArray out;
    for (const QString& group : text.split(separators(), Qt::SkipEmptyParts)) {
        if (group.size() == 1) {
            out += static_cast<char>(group.toInt(nullptr, 16));
            continue;
        }
        // An odd group longer than one digit has no pairing that is plainly right.
        if (group.size() % 2 != 0) {
            if (oddGroup) *oddGroup = group;
            return false;
        }
        for (int i = 0; i < group.size(); i += 2) out += static_cast<char>(group.mid(i, 2).toInt(nullptr, 16));
    }
    if (bytes) *bytes = out;
    return true;
}

bool TerminalCore::HexSend(QString* refusal) {
    if (refusal) refusal->clear();
    QByteArray bytes;
    QString odd;
    if (!ParseHexSend(mHexSndData, &bytes, &odd)) {
        platform::Beep();
        if (refusal)
            *refusal = KV7_TEXT("TerminalWindow.kOddHexGroup",
                                "\"%1\" has an odd number of digits, so its bytes cannot be told apart: type each "
                                "byte as two hexadecimal digits, or one digit with blanks around it. Nothing was sent.")
                           .arg(odd);
        return false;
    }
    if (bytes.isEmpty()) return false;
    const bool connected = mConnected;
    if (SendData(bytes)) return true;
    // A line lost in the write is told in the view; one never connected here.
    if (!connected && refusal)
        *refusal = KV7_TEXT("TerminalWindow.kHexNotConnected",
                            "The terminal is not connected: choose the port and click Connect. Nothing was sent.");
    return false;
}

// ---------------------------------------------------------------------------
// Companions

void TerminalCore::link(TerminalCompanion* c, bool rbt) {
    if (!c) return;
    if (c->mServed && c->mServed != this) c->mServed->unlink(c);
    c->mServed = this;
    (rbt ? mRbtw : mBSmw) = c;
}

void TerminalCore::unlink(TerminalCompanion* c) {
    if (mRbtw == c) mRbtw = nullptr;
    if (mBSmw == c) mBSmw = nullptr;
}

void TerminalCore::Close() {
    if (mConnected) {
        RbPortClose();
        mConnected = false;
        mController = false;
    }
    if (TerminalCompanion* r = mRbtw) {
        r->Unlink();
        r->TerminalClosing();
    }
    if (TerminalCompanion* m = mBSmw) m->Unlink();
}

}  // namespace terminal
