/*
 * Plays a robot controller on a pseudo-terminal, so that a host program can talk to it as to a
 * serial port. A thread in run() takes the host's bytes one by one, logs them, applies the failure
 * set by the test and hands them to process(), which picks the module, the servo bus, the modem or
 * the controller's own state machine to form the reply. The test's calls and the thread share one
 * State under mMutex. Breaches of the protocol are collected as violations while the talk goes on.
 * start() opens the line; stop() ends the thread before it closes anything.
 */
#include "support/controller/ControllerEmulator.h"

#include "support/controller/ServoBusModel.h"
#include "support/controller/PortInputs.h"
#include "support/controller/ServoChannels.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace kv7test {

namespace {

using Clock = std::chrono::steady_clock;

// The B constants are codes, not rates, on Linux, hence the table. A speed not listed gives 0,
// which run() takes as unknown and does not pace.
int speedOf(speed_t s) {
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

QString hexBytes(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

// Keeps the low byte only, so a running sum can be passed as it is: 0x1FE gives FE.
QByteArray one(int v) { return QByteArray(1, static_cast<char>(v & 0xFF)); }

// The state says which byte is awaited next; Idle awaits a command byte. The two size states serve
// both the wired and the wireless upload, and State::code tells which one is running.
enum class St {
    Idle, InfoZero, InfoEcho, MemLo, MemHi, MemData, RomKey, RomLo, RomHi, RomD1, RomD2,
    UpSizeLo, UpSizeHi, UpQuery, UpBlock, UpBlockQuery, WlKey, WlData, Status
};

}  // namespace

// Shared by the emulator's thread and the test's calls, so it is read and changed with mMutex
// held.
struct ControllerEmulator::State {
    ControllerEmulator::Connection connection = ControllerEmulator::Connection::Direct;
    // How many bytes of a wireless upload are taken for one answer.
    int wirelessSize = 1;
    ControllerEmulator::BlockAnswer blockAnswer = ControllerEmulator::BlockAnswer::Sum;
    quint8 blockConstant = 0x06;
    QByteArray modemEnd = QByteArrayLiteral("\r\n");
    // Replies are held back for the time the bytes would need on a real line.
    bool paced = false;
    bool passive = false;
    bool split = false;
    ControllerEmulator::Failure failure = ControllerEmulator::Failure::None;
    // Its meaning goes with the failure: the number of a host byte for LoseByte, DropAfter,
    // WrongReply and Unplug, the number of a reply for LoseReply, milliseconds for Slow, the seed
    // for RandomReply.
    int failureCount = 0;
    std::mt19937 random;  // RandomReply's bytes
    bool unplugged = false;

    QByteArray info = QByteArray::fromHex("010205" "40" "be" "05");
    // One byte for each 16-bit address, so an address put together from two received bytes can't
    // fall outside.
    QByteArray sram = QByteArray(0x10000, '\0');
    QByteArray intRom = QByteArray(0x10000, '\0');
    QByteArray extRom = QByteArray(0x10000, '\0');
    int servo[32] = {};
    ServoChannels channels;
    bool servoBus = false;
    ServoBusModel bus;
    bool busPieces = false;  // the reply being sent goes out in pieces
    QHash<int, int> commands;

    QList<ControllerEmulator::Byte> transcript;
    QStringList violations;
    int hostCount = 0;
    // Counts on only while LoseReply is set.
    int replyCount = 0;
    int quietAfter = 0;  // the host byte after which the device went quiet unanswered
    bool replying = false;  // a reply is on its way out, not yet written whole

    // controller
    St st = St::Idle;
    // The command under way. It keeps its value after the command has ended, until the next
    // command byte.
    int code = 0;
    int addr = 0;
    int infoIndex = 0;
    // Used twice: the first data byte of an EEPROM write, and the sum of an upload block until the
    // host asks for it.
    quint8 romData = 0;
    // Goes to 115200 with the command byte of a wired upload and back to 9600 with its last block.
    int expectedBaud = 9600;
    int uploadSize = 0;
    int uploadReceived = 0;
    QByteArray block;
    QByteArray upload;
    QByteArray lastUpload;
    int wlChunk = 0;
    // Holds a single number that is counted down to 0, which ends the command.
    QList<int> statusArgs;  // for status commands: the bytes still expected
    int statusKind = 0;
    int statusIndex = 0;
    PortInputs ports;  // E0/E1/E2 answers

    // RBT-001 module
    bool rbt = false;
    QByteArray rbtPacket;
    QHash<int, QByteArray> rbtAnswers;
    int rbtChunk = 0;
    QList<QByteArray> rbtRequests;

    // modem
    bool escapeChunk = false;  // the bytes of this read are exactly "$$$"
    bool modemCommand = false;
    QByteArray modemLine;
    int modemRate = 9600;

    // pacing
    Clock::time_point lineFree{};
};

ControllerEmulator::ControllerEmulator() : mS(std::make_unique<State>()) {
    // Each servo starts at a position of its own, so an answer for the wrong servo shows.
    for (int i = 0; i < 32; ++i) mS->servo[i] = 100 + i;
}

// A thread still joinable when its object is destroyed would end the whole program.
ControllerEmulator::~ControllerEmulator() { stop(); }

namespace {
// Qt's serial port takes a lock file per device ("LCK..pts_3") in the first
// writable one of these folders. A pseudo-terminal number is reused as soon
// as its pair is closed, while a program (or a test running beside this one)
// that still holds a port open on the old pair keeps its lock: the host side
// could then never open the new pair. Such a number is passed over.
bool LockedByALiveProcess(const char* slavePath) {
    QByteArray device(slavePath);
    if (!device.startsWith("/dev/")) return false;
    // "/dev/pts/3" becomes "pts_3", the form used in the lock file's name.
    device = device.mid(5).replace('/', '_');
    for (const char* dir : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp"}) {
        // Only the first writable folder counts: from here on each path returns, so later folders
        // are not looked at.
        if (::access(dir, W_OK) != 0) continue;
        const QByteArray lock = QByteArray(dir) + "/LCK.." + device;
        const int fd = ::open(lock.constData(), O_RDONLY);
        if (fd < 0) return false;
        char text[32] = {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        // The file begins with the process number as text, perhaps behind blanks, which strtol
        // skips. An empty file gives 0 and counts as no lock.
        const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        // Signal 0 sends nothing and only asks whether the process exists. EPERM means that it
        // does but belongs to another user. A lock left by a process that has ended does not
        // count.
        return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    }
    return false;
}
}  // namespace

// On failure it gives false with the reason in mError. On success mPath names the side the host
// has to open.
bool ControllerEmulator::start() {
    char name[128] = {};
    std::vector<int> passedOver;  // held open until a free number is found
    for (int attempt = 0;; ++attempt) {
        mMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0) {
            mError = QStringLiteral("no pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            for (int fd : passedOver) ::close(fd);
            return false;
        }
        if (::ptsname_r(mMaster, name, sizeof name) != 0) {
            mError = QStringLiteral("ptsname failed");
            for (int fd : passedOver) ::close(fd);
            return false;
        }
        // Up to 64 pairs are passed over; the 65th is taken even when locked, so that the search
        // ends.
        if (attempt >= 64 || !LockedByALiveProcess(name)) break;
        // Closed here, the same number could come straight back in the next round.
        passedOver.push_back(mMaster);
    }
    for (int fd : passedOver) ::close(fd);
    mPath = QString::fromLocal8Bit(name);
    // Holding the slave open keeps the pair alive while the host closes and
    // reopens its port between commands; it also sets the line raw until the
    // host sets it up.
    mSlaveHold = ::open(name, O_RDWR | O_NOCTTY);
    if (mSlaveHold >= 0) {
        termios t{};
        ::tcgetattr(mSlaveHold, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B9600);
        ::tcsetattr(mSlaveHold, TCSANOW, &t);
    }
    // A byte in this pipe wakes the thread out of its poll at once, rather than after up to 200
    // ms.
    if (::pipe(mWake) != 0) {
        mError = QStringLiteral("pipe failed");
        return false;
    }
    // Cleared before the thread exists, so an emulator that was stopped can be started again.
    mStop = false;
    mThread = std::thread([this] { run(); });
    return true;
}

// A second call, such as the destructor's after an explicit one, finds no thread to join and no
// descriptor to close.
void ControllerEmulator::stop() {
    if (mThread.joinable()) {
        mStop = true;
        const char c = 'q';
        [[maybe_unused]] auto n = ::write(mWake[1], &c, 1);
        mThread.join();
    }
    // Only after the join, since the thread may use these descriptors until then. The -1 also
    // tells inject() and readBaud() that the line is gone.
    for (int* fd : {&mMaster, &mSlaveHold, &mWake[0], &mWake[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// On Linux the master side shows the settings the host made on the slave side. It takes no lock,
// so that currentBaud() can call it while holding mMutex.
int ControllerEmulator::readBaud() const {
    if (mMaster < 0) return 0;
    termios t{};
    if (::tcgetattr(mMaster, &t) != 0) return 0;
    return speedOf(::cfgetospeed(&t));
}

void ControllerEmulator::run() {
    QByteArray pending;
    while (!mStop) {
        // One read may bring several bytes. They are worked off one by one, each with its own
        // reply, before the line is polled again.
        if (pending.isEmpty()) {
            pollfd fds[2] = {{mMaster, POLLIN, 0}, {mWake[0], POLLIN, 0}};
            // The time limit lets the loop look at mStop again even when nothing arrives.
            if (::poll(fds, 2, 200) <= 0) continue;
            if (fds[1].revents & POLLIN) break;
            if (!(fds[0].revents & POLLIN)) {
                // With no slave open, poll reports the hang-up at once each time; the short sleep
                // keeps the loop from spinning.
                if (fds[0].revents & (POLLHUP | POLLERR)) ::usleep(1000);
                continue;
            }
            char buf[4096];
            const ssize_t n = ::read(mMaster, buf, sizeof buf);
            if (n <= 0) {
                ::usleep(1000);
                continue;
            }
            pending = QByteArray(buf, static_cast<int>(n));
            const int baud = readBaud();
            std::lock_guard lock(mMutex);
            // What one read brings stands in for the modem's guard time: exactly "$$$" and nothing
            // else. In command mode the signs are ordinary characters of a line.
            mS->escapeChunk = !mS->modemCommand && pending == "$$$";
            if (mS->paced && baud > 0) {
                const auto now = Clock::now();
                // Ten bits a byte on the line, with start and stop bit: at 9600 baud about 1.04
                // ms.
                const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
                // The bytes follow whatever still occupies the line, or start now if it is free.
                mS->lineFree = std::max(mS->lineFree, now) + byteTime * n;
            }
        }
        const quint8 b = static_cast<quint8>(pending[0]);
        pending.remove(0, 1);
        // Read again for each byte, as the host may change its speed while earlier bytes of the
        // same read are being answered.
        const int baud = readBaud();
        QByteArray reply;
        bool paced = false;
        int slowMs = 0;
        Clock::time_point replyAt{};
        {
            // Held only while the byte is worked out. The waits below run without it, so the
            // test's calls are not blocked by a slow or paced reply.
            std::lock_guard lock(mMutex);
            State& s = *mS;
            // Counts from 1, so a failure count of 1 means the first byte.
            const int index = ++s.hostCount;
            // Logged ahead of the failures, so a byte that gets lost still shows in the
            // transcript.
            s.transcript.append({b, true, baud});
            // No answer to this byte, and nothing more has come to answer.
            const auto quiet = [&] {
                // Bytes still waiting would bring further answers, so the mark is set only when
                // there are none. quietAfter() equal to hostByteCount() thus says that the device
                // has nothing left to do.
                pollfd fd{mMaster, POLLIN, 0};
                if (pending.isEmpty() && !(::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN))) s.quietAfter = index;
            };
            if (s.unplugged) continue;
            // Both sides are closed, which takes the pair away from the host, and the thread ends.
            // The byte that triggers it is logged but not answered. With >=, a count already
            // passed takes effect at the next byte.
            if (s.failure == Failure::Unplug && index >= s.failureCount) {
                s.unplugged = true;
                ::close(mMaster);
                if (mSlaveHold >= 0) ::close(mSlaveHold);
                mMaster = -1;
                mSlaveHold = -1;
                return;
            }
            if (s.passive) {
                quiet();
                continue;
            }
            // Left out before process(), so the state machine goes on waiting for this byte and
            // takes the next one in its place.
            if (s.failure == Failure::LoseByte && index == s.failureCount) {
                quiet();
                continue;
            }
            // Called under Silent and DropAfter too: the command takes effect and only its answer
            // is missing. With DropAfter and a count of 5, bytes 1 to 5 are answered and the sixth
            // is not.
            reply = process(b, baud, index);
            if (reply.isEmpty() || s.failure == Failure::Silent ||
                (s.failure == Failure::DropAfter && index > s.failureCount)) {
                quiet();
                continue;
            }
            if (s.failure == Failure::WrongReply && index > s.failureCount) {
                // Flipping all bits makes each byte differ from the right one: 06 becomes F9.
                for (char& c : reply) c = static_cast<char>(~c);
            }
            if (s.failure == Failure::RandomReply) {
                // One to three bytes from a generator seeded in setFailure(), so the same count
                // gives the same replies again.
                reply = QByteArray(1 + int(s.random() % 3), '\0');
                for (char& c : reply) c = static_cast<char>(s.random() & 0xFF);
            }
            if (s.failure == Failure::Slow) slowMs = s.failureCount;
            // The command has been carried out by now; only this one reply is withheld, and later
            // ones go out again.
            if (s.failure == Failure::LoseReply && ++s.replyCount == s.failureCount) {
                quiet();
                continue;
            }
            // Set before the lock is given up, so replying() is true throughout the waits.
            s.replying = true;
            paced = s.paced && baud > 0;
            if (paced) {
                const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
                // The time when the reply's last byte would be through. lineFree already covers
                // the request, so one byte answered by one at 9600 baud takes about 2.08 ms.
                replyAt = s.lineFree + byteTime * reply.size();
                s.lineFree = replyAt;
            }
        }
        // Waits in short steps so that stop() need not sit out a long delay.
        if (slowMs > 0) {
            const auto until = Clock::now() + std::chrono::milliseconds(slowMs);
            while (!mStop && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (paced) std::this_thread::sleep_until(replyAt);
        if (mStop) break;
        // Nothing may arrive before the reply: the host has not seen it yet.
        bool early = !pending.isEmpty();
        // Looked at after the waits, just before writing, to catch a host that sent on without
        // waiting. The early byte is noted, then handled in its turn.
        if (!early) {
            pollfd fd{mMaster, POLLIN, 0};
            early = ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
        }
        std::lock_guard lock(mMutex);
        if (early)
            mS->violations << QStringLiteral("byte written before the reply to %1 (host byte %2)")
                                  .arg(hexBytes(one(b)))
                                  .arg(mS->hostCount);
        if (mMaster < 0) break;
        const bool pieces = mS->split || (mS->servoBus && mS->busPieces);
        // Single bytes come first, then the module's chunk size if one is set; otherwise the reply
        // goes out in one write.
        const int chunk = pieces ? 1 : mS->rbt && mS->rbtChunk > 0 ? mS->rbtChunk : int(reply.size());
        // The servo bus's extra bytes follow at once; a host that lets the
        // line settle only once replying() is false has them all before it
        // sends its next command.
        const unsigned gapUs = mS->servoBus && mS->busPieces ? 100 : 2000;
        for (int i = 0; i < reply.size();) {
            const int n = std::min(chunk, static_cast<int>(reply.size()) - i);
            [[maybe_unused]] auto w = ::write(mMaster, reply.constData() + i, static_cast<size_t>(n));
            i += n;
            if (i < reply.size()) {
                // Lets the test's calls in during the gap. It has to be locked again before the
                // guard above releases it.
                mMutex.unlock();
                ::usleep(gapUs);
                mMutex.lock();
            }
        }
        // Logged once the whole reply is written, and without a speed, as only host bytes carry
        // one.
        for (char c : reply) mS->transcript.append({static_cast<quint8>(c), false, 0});
        mS->replying = false;
    }
}

// One host byte through the modem or wireless stage and the controller.
// Returns the reply to send now (empty: the byte needs no reply yet).
QByteArray ControllerEmulator::process(quint8 b, int baud, int) {
    State& s = *mS;
    // The order decides when several settings are on: the module comes before the servo bus, the
    // bus before the modem. None of these three has the host's speed checked against the
    // controller's here.
    if (s.rbt) return rbtByte(b);
    if (s.servoBus) {
        // Kept in the state because run() needs it later, after taking the lock anew, to choose
        // the pieces and the gaps of this reply.
        s.busPieces = s.bus.inPieces();
        return s.bus.byte(b, s.channels);
    }
    if (s.connection == Connection::BlueSMiRF) return modemByte(b);
    if (baud != s.expectedBaud)
        s.violations << QStringLiteral("%1 arrived at %2 baud; the controller listens at %3")
                            .arg(hexBytes(one(b)))
                            .arg(baud)
                            .arg(s.expectedBaud);
    return controllerByte(b, baud);
}

// The module reads whole packets: 02, type, opcode, length (low byte first),
// the header checksum, the data, 03. A request it accepts is answered with
// its scripted bytes, or with a confirm of the same opcode and status 0.
QByteArray ControllerEmulator::rbtByte(quint8 b) {
    State& s = *mS;
    // Bytes ahead of a 02 are noted and dropped, so reading falls into step again at the next
    // packet.
    if (s.rbtPacket.isEmpty() && b != 0x02) {
        s.violations << QStringLiteral("%1 outside a module packet").arg(hexBytes(one(b)));
        return {};
    }
    s.rbtPacket += static_cast<char>(b);
    const QByteArray& p = s.rbtPacket;
    // The shortest packet has no data: six header bytes and the end byte.
    if (p.size() < 7) return {};
    const int n = quint8(p[3]) | quint8(p[4]) << 8;
    // With a length of 02 00 the packet is complete at 9 bytes.
    if (p.size() < n + 7) return {};
    const QByteArray packet = p;
    // Emptied before the checks, so a bad packet does not stand in front of the next one.
    s.rbtPacket.clear();
    const int sum = (quint8(packet[1]) + quint8(packet[2]) + quint8(packet[3]) + quint8(packet[4])) & 0xFF;
    if (quint8(packet[5]) != sum || packet.back() != 0x03) {
        s.violations << QStringLiteral("module packet with a wrong checksum or end byte: %1").arg(hexBytes(packet));
        return {};
    }
    s.rbtRequests << packet;
    const int opcode = quint8(packet[2]);
    // Sent as scripted, with no check of its form; an empty script means no answer.
    if (s.rbtAnswers.contains(opcode)) return s.rbtAnswers.value(opcode);
    // The checksum covers type, opcode and length: for opcode 10 it is 43 + 10 + 01 + 00 = 54, so
    // the answer is 02 43 10 01 00 54 00 03.
    return QByteArray::fromHex("0243") + one(opcode) + QByteArray::fromHex("0100") + one(0x43 + opcode + 1) +
           QByteArray::fromHex("0003");
}

QByteArray ControllerEmulator::modemByte(quint8 b) {
    State& s = *mS;
    if (!s.modemCommand) {
        // "$$$" alone on the line (the modem's guard time) enters command
        // mode; anything else goes on to the controller.
        if (s.escapeChunk) {
            // The three signs are collected here and do not reach the controller; the third one
            // brings the answer.
            s.modemLine += static_cast<char>(b);
            if (s.modemLine.size() < 3) return {};
            s.modemLine.clear();
            s.modemCommand = true;
            return QByteArrayLiteral("CMD") + s.modemEnd;
        }
        // What counts is the rate at which the modem passes bytes on, not the host's own speed.
        // For a wired-style upload the host must therefore switch the modem to 115K after the EC,
        // and back to 9600 after the last block.
        if (s.modemRate != s.expectedBaud)
            s.violations << QStringLiteral("%1 relayed at %2 baud; the controller listens at %3")
                                .arg(hexBytes(one(b)))
                                .arg(s.modemRate)
                                .arg(s.expectedBaud);
        return controllerByte(b, s.modemRate);
    }
    s.modemLine += static_cast<char>(b);
    // A command is acted on only when its CR LF is in.
    if (!s.modemLine.endsWith("\r\n")) return {};
    const QByteArray line = s.modemLine.chopped(2);
    s.modemLine.clear();
    if (line == "U,115K,N" || line == "U,9600,N") {
        // Setting the rate also leaves command mode, while "D" below stays in it and "---" leaves
        // it with the rate unchanged.
        s.modemRate = line == "U,115K,N" ? 115200 : 9600;
        s.modemCommand = false;
        return QByteArrayLiteral("AOK") + s.modemEnd;
    }
    if (line == "D")
        return QByteArrayLiteral("Baudrt=") + (s.modemRate == 115200 ? QByteArrayLiteral("115K") : QByteArrayLiteral("9600")) +
               s.modemEnd;
    if (line == "---") {
        s.modemCommand = false;
        return QByteArrayLiteral("END") + s.modemEnd;
    }
    s.violations << QStringLiteral("unknown modem command \"%1\"").arg(QString::fromLatin1(line));
    return QByteArrayLiteral("?") + s.modemEnd;
}

QByteArray ControllerEmulator::controllerByte(quint8 b, int baud) {
    State& s = *mS;
    // Worked out before the byte is handled, since handling it moves the state on.
    const bool uploading = (s.st == St::Idle && b == 0xEC) || s.st == St::UpSizeLo || s.st == St::UpSizeHi ||
                           s.st == St::UpQuery || s.st == St::UpBlock || s.st == St::UpBlockQuery;
    // The size states also occur in a wireless upload, so the command code has to settle it. In
    // Idle the code is still that of the last command, hence the look at the byte itself.
    const bool wired = s.code == 0xEC || (s.st == St::Idle && b == 0xEC);
    const bool echo = s.st == St::Idle && b == 0xEC;  // the command byte itself is echoed
    QByteArray reply = uploadOrOtherByte(b, baud);
    // Replaces the answers to the size bytes, to "?" and to the blocks, but not the echo of EC.
    // Where no answer is due, none is made up.
    if (uploading && wired && !echo && !reply.isEmpty() && s.blockAnswer == BlockAnswer::Constant)
        reply = one(s.blockConstant);
    return reply;
}

QByteArray ControllerEmulator::uploadOrOtherByte(quint8 b, int) {
    State& s = *mS;
    switch (s.st) {
    case St::Idle:
        s.code = b;
        switch (b) {
        case 0xF0: s.st = St::InfoZero; return one(b);
        // Complete with this one byte: counted and echoed, and the state stays Idle.
        case 0xF3: case 0xFA: case 0xFB: case 0xFC: ++s.commands[b]; return one(b);
        // These four share the steps address low, address high, data. The code picks the memory
        // and the direction at the last step.
        case 0xF7: case 0xF8: case 0xB3: case 0xF2: s.st = St::MemLo; return one(b);
        case 0xB4: case 0xF4: s.st = St::RomKey; return one(b);
        case 0xEC:
            s.st = St::UpSizeLo;
            // The speed of EC itself has been checked by now, so the change holds from the next
            // byte on. Over the wireless connection the rate stays as it is.
            if (s.connection != Connection::Wireless) s.expectedBaud = 115200;
            return one(b);
        case 0xF1: s.st = St::WlKey; return one(b);
        default: break;
        }
        s.statusIndex = 0;
        s.statusKind = b;
        // Each of these commands is echoed here and then takes the given number of further bytes,
        // each with an answer of its own.
        if (b == 0xB0 || b == 0xB1 || b == 0xB2 || b == 0xE7 || b == 0xE8 || b == 0xE9) s.statusArgs = {1};
        else if (b == 0xD2 || b == 0xE6) s.statusArgs = {2};
        else if (b >= 0xD3 && b <= 0xD6) s.statusArgs = {8};
        else if (b >= 0xD7 && b <= 0xDB) s.statusArgs = {6};
        else if (b == 0xFF) s.statusArgs = {1};  // remote key above 127
        else if (PortInputs::isPortCode(b)) s.statusArgs = {2};
        else if (b < 0x80) {
            ++s.commands[b];  // remote key
            return one(b);
        } else {
            s.violations << QStringLiteral("unknown command byte %1").arg(hexBytes(one(b)));
            return one(b);
        }
        s.st = St::Status;
        return one(b);
    case St::InfoZero:
        if (b != 0) s.violations << QStringLiteral("information: expected 00, got %1").arg(hexBytes(one(b)));
        s.infoIndex = 1;
        s.st = St::InfoEcho;
        // The first of the six bytes. The host gets each further one by echoing the one before.
        return s.info.left(1);
    case St::InfoEcho:
        if (b != static_cast<quint8>(s.info[s.infoIndex - 1]))
            s.violations << QStringLiteral("information: byte %1 echoed as %2")
                                .arg(s.infoIndex)
                                .arg(hexBytes(one(b)));
        ++s.infoIndex;
        // The echo of the fifth byte brings the sixth and ends the command; the sixth is not
        // echoed.
        if (s.infoIndex == 6) s.st = St::Idle;
        return s.info.mid(s.infoIndex - 1, 1);
    // Low byte first: 34, then 12, gives address 0x1234.
    case St::MemLo: s.addr = b; s.st = St::MemHi; return one(b);
    case St::MemHi: s.addr |= b << 8; s.st = St::MemData; return one(b);
    case St::MemData: {
        s.st = St::Idle;
        // F7 and F8 both mean the SRAM; F8 is the one of the four that writes.
        QByteArray& mem = s.code == 0xB3 ? s.intRom : s.code == 0xF2 ? s.extRom : s.sram;
        if (s.code == 0xF8) {
            mem[s.addr] = static_cast<char>(b);
            return one(b);
        }
        // For a read the host's 00 only asks for the value, which goes out in place of an echo.
        if (b != 0) s.violations << QStringLiteral("read: expected 00, got %1").arg(hexBytes(one(b)));
        return mem.mid(s.addr, 1);
    }
    case St::RomKey:
        if (b != (s.code == 0xB4 ? 0x4B : 0x0B))
            s.violations << QStringLiteral("EEPROM write: wrong key byte %1").arg(hexBytes(one(b)));
        s.st = St::RomLo;
        return one(b);
    case St::RomLo: s.addr = b; s.st = St::RomHi; return one(b);
    case St::RomHi: s.addr |= b << 8; s.st = St::RomD1; return one(b);
    case St::RomD1: s.romData = b; s.st = St::RomD2; return one(b);
    case St::RomD2:
        // The data byte is sent twice as a check. When the two differ this is noted, and the
        // second one is stored.
        if (b != s.romData) s.violations << QStringLiteral("EEPROM write: data bytes differ");
        (s.code == 0xB4 ? s.intRom : s.extRom)[s.addr] = static_cast<char>(b);
        s.st = St::Idle;
        return one(b);
    case St::UpSizeLo: s.uploadSize = b; s.st = St::UpSizeHi; return one(b);
    case St::UpSizeHi:
        s.uploadSize |= b << 8;
        s.upload.clear();
        s.uploadReceived = 0;
        s.wlChunk = 0;
        // Here the two uploads part: the wireless one goes straight to its data, the wired one
        // waits for "?" first.
        s.st = s.code == 0xF1 ? St::WlData : St::UpQuery;
        return one(b);
    case St::UpQuery:
        if (b != '?') s.violations << QStringLiteral("upload: expected ?, got %1").arg(hexBytes(one(b)));
        s.block.clear();
        s.st = St::UpBlock;
        return one(b);
    case St::UpBlock: {
        s.block += static_cast<char>(b);
        // A block is 128 data bytes and their sum; until the 129th byte there is no answer.
        if (s.block.size() < 129) return {};
        unsigned sum = 0;
        for (int i = 0; i < 128; ++i) sum += static_cast<quint8>(s.block[i]);
        // A wrong sum is only noted. The block is kept, and the answer is the sum worked out here,
        // so the host can see the difference.
        if ((sum & 0xFF) != static_cast<quint8>(s.block[128])) s.violations << QStringLiteral("upload: block with a wrong sum");
        s.upload += s.block.left(128);
        const QByteArray ack = one(static_cast<int>(sum));
        s.block.clear();
        if (s.upload.size() >= s.uploadSize) {
            // The last block is filled up to 128 bytes: a size of 200 arrives as 256, and the
            // filling is cut off.
            s.upload.truncate(s.uploadSize);
            s.lastUpload = s.upload;
            // The program also lands in the external ROM from address 0, where F2 and extRom()
            // read it back.
            s.extRom.replace(0, s.upload.size(), s.upload);
            s.st = St::Idle;
            s.expectedBaud = 9600;
            // The last block is answered at once, with no "?" behind it.
            return ack;
        }
        s.st = St::UpBlockQuery;
        // The sum of any earlier block is held back until the "?" that follows it.
        s.romData = static_cast<quint8>(sum);
        return {};
    }
    case St::UpBlockQuery:
        if (b != '?') s.violations << QStringLiteral("upload: expected ? behind a block");
        s.st = St::UpBlock;
        return one(s.romData);
    case St::WlKey:
        if (b != 0x0E) s.violations << QStringLiteral("wireless upload: expected 0E");
        s.st = St::UpSizeLo;
        return one(b);
    case St::WlData:
        s.upload += static_cast<char>(b);
        ++s.wlChunk;
        // The end is answered even in the middle of a chunk: 5 bytes in chunks of 2 bring answers
        // after bytes 2, 4 and 5, each repeating the byte just received.
        if (s.upload.size() >= s.uploadSize) {
            s.lastUpload = s.upload;
            s.extRom.replace(0, s.upload.size(), s.upload);
            s.st = St::Idle;
            return one(b);
        }
        if (s.wlChunk >= s.wirelessSize) {
            s.wlChunk = 0;
            return one(b);
        }
        return {};
    case St::Status: {
        const int k = s.statusKind;
        const int i = s.statusIndex++;
        // The state may be Idle from here on, so the rest goes by the kind and index taken above.
        if (--s.statusArgs[0] == 0) s.st = St::Idle;
        if (k >= 0xD3 && k <= 0xDB) {
            // D3 to D6 cover eight servos each and D7 to DB six: D4 starts at servo 8, DA at 3 * 6
            // = 18. The host's byte only asks for the next position.
            const int base = k <= 0xD6 ? (k - 0xD3) * 8 : (k - 0xD7) * 6;
            return one(base + i < 32 ? s.channels.reportedPosition(base + i, s.servo[base + i]) : 0);
        }
        if (k == 0xD2) {
            if (i == 0) s.addr = b;
            // The servo number is echoed and the second byte fetches its position. The mask keeps
            // the number within the 32 servos.
            return i == 0 ? one(b) : one(s.channels.reportedPosition(s.addr & 31, s.servo[s.addr & 31]));
        }
        // Servo number, then position, both echoed. The new position is what servoPosition() gives
        // from then on.
        if (k == 0xE6) {
            if (i == 0) s.addr = b;
            else s.servo[s.addr & 31] = b;
            return one(b);
        }
        if (k == 0xB0) return one(0);
        if (PortInputs::isPortCode(k)) {
            if (i == 0) s.addr = b;
            // The first byte names the input and is echoed; the second gets its value.
            return i == 0 ? one(b) : one(s.ports.value(k, s.addr));
        }
        // E7 switches the servo named by the byte on and E8 switches it off.
        if (k == 0xE7 || k == 0xE8) s.channels.switchServo(b, k == 0xE7);
        return one(b);
    }
    }
    return one(b);
}

// --- settings and observations ---

void ControllerEmulator::setConnection(Connection c) { std::lock_guard l(mMutex); mS->connection = c; }
void ControllerEmulator::setWirelessWriteSize(int n) { std::lock_guard l(mMutex); mS->wirelessSize = n; }
void ControllerEmulator::setBlockAnswer(BlockAnswer a, quint8 constant) {
    std::lock_guard l(mMutex);
    mS->blockAnswer = a;
    mS->blockConstant = constant;
}
void ControllerEmulator::setModemLineEnd(const QByteArray& end) { std::lock_guard l(mMutex); mS->modemEnd = end; }
void ControllerEmulator::setPaced(bool p) { std::lock_guard l(mMutex); mS->paced = p; }
void ControllerEmulator::setRbtModule(bool on) {
    std::lock_guard l(mMutex);
    mS->rbt = on;
    // Half a packet from before the switch would spoil the first one after it.
    mS->rbtPacket.clear();
}
void ControllerEmulator::setRbtAnswer(int opcode, const QByteArray& bytes) {
    std::lock_guard l(mMutex);
    // Masked because the lookup is made with the opcode byte of a packet.
    mS->rbtAnswers.insert(opcode & 0xFF, bytes);
}
void ControllerEmulator::setRbtChunkSize(int bytes) { std::lock_guard l(mMutex); mS->rbtChunk = bytes; }
QList<QByteArray> ControllerEmulator::rbtRequests() const {
    std::lock_guard l(mMutex);
    return mS->rbtRequests;
}
void ControllerEmulator::setPassive(bool p) { std::lock_guard l(mMutex); mS->passive = p; }
void ControllerEmulator::setSplitReplies(bool split) { std::lock_guard l(mMutex); mS->split = split; }
// Byte counts are measured from the start or from the last clearTranscript(), not from this call.
void ControllerEmulator::setFailure(Failure f, int count) {
    std::lock_guard l(mMutex);
    mS->failure = f;
    mS->failureCount = count;
    mS->random.seed(quint32(count));
}

// Sends bytes the host did not ask for and logs them as the device's. Without an open line nothing
// is sent or logged.
void ControllerEmulator::inject(const QByteArray& bytes) {
    std::lock_guard l(mMutex);
    if (mMaster < 0) return;
    [[maybe_unused]] auto n = ::write(mMaster, bytes.constData(), static_cast<size_t>(bytes.size()));
    for (char c : bytes) mS->transcript.append({static_cast<quint8>(c), false, 0});
}

// Filled with zeros or cut to six bytes, because the information command reads all six places.
void ControllerEmulator::setInfo(const QByteArray& six) { std::lock_guard l(mMutex); mS->info = six.leftJustified(6, '\0', true); }
// Puts in as many bytes as it takes out, so the memory keeps its length as long as the piece ends
// within it.
void ControllerEmulator::setSram(int a, const QByteArray& b) { std::lock_guard l(mMutex); mS->sram.replace(a, b.size(), b); }
void ControllerEmulator::setIntRom(int a, const QByteArray& b) { std::lock_guard l(mMutex); mS->intRom.replace(a, b.size(), b); }
void ControllerEmulator::setExtRom(int a, const QByteArray& b) { std::lock_guard l(mMutex); mS->extRom.replace(a, b.size(), b); }
QByteArray ControllerEmulator::sram(int a, int n) const { std::lock_guard l(mMutex); return mS->sram.mid(a, n); }
QByteArray ControllerEmulator::intRom(int a, int n) const { std::lock_guard l(mMutex); return mS->intRom.mid(a, n); }
QByteArray ControllerEmulator::extRom(int a, int n) const { std::lock_guard l(mMutex); return mS->extRom.mid(a, n); }
// The number wraps at 32, as in the commands: 33 means servo 1.
void ControllerEmulator::setServoPosition(int servo, int p) { std::lock_guard l(mMutex); mS->servo[servo & 31] = p; }
int ControllerEmulator::servoPosition(int servo) const { std::lock_guard l(mMutex); return mS->servo[servo & 31]; }
void ControllerEmulator::setServoBus(bool on) { std::lock_guard l(mMutex); mS->servoBus = on; }
void ControllerEmulator::setServoBusOptions(const ServoBusOptions& o) {
    std::lock_guard l(mMutex);
    mS->bus.mOptions = o;
    mS->bus.mOpens = 0;  // the "first n" counts start again
    mS->bus.mFlagCommands = 0;
}
// Numbers outside 0 to 23 are ignored here and read as false below.
void ControllerEmulator::setServoFlag(int id, bool f) { std::lock_guard l(mMutex); if (id >= 0 && id < 24) mS->bus.mFlag[id] = f; }
bool ControllerEmulator::servoFlag(int id) const { std::lock_guard l(mMutex); return id >= 0 && id < 24 && mS->bus.mFlag[id]; }
QList<QByteArray> ControllerEmulator::servoBusCommands() const { std::lock_guard l(mMutex); return mS->bus.mCommands; }
void ControllerEmulator::setChannelPresent(int c, bool p) { std::lock_guard l(mMutex); mS->channels.setPresent(c, p); }
bool ControllerEmulator::channelPresent(int c) const { std::lock_guard l(mMutex); return mS->channels.present(c); }
QList<QPair<int, bool>> ControllerEmulator::servoSwitches() const { std::lock_guard l(mMutex); return mS->channels.switches(); }
bool ControllerEmulator::servoOn(int c) const { std::lock_guard l(mMutex); return mS->channels.isOn(c); }
// Counts the commands F3, FA, FB and FC and the remote keys below 80; other codes give 0.
int ControllerEmulator::commandCount(quint8 code) const { std::lock_guard l(mMutex); return mS->commands.value(code); }
QByteArray ControllerEmulator::lastUpload() const { std::lock_guard l(mMutex); return mS->lastUpload; }
QList<ControllerEmulator::Byte> ControllerEmulator::transcript() const { std::lock_guard l(mMutex); return mS->transcript; }
QStringList ControllerEmulator::violations() const { std::lock_guard l(mMutex); return mS->violations; }
// The lock keeps the thread from closing the line during the look, as it does when unplugging.
int ControllerEmulator::currentBaud() const { std::lock_guard l(mMutex); return readBaud(); }
int ControllerEmulator::modemRate() const { std::lock_guard l(mMutex); return mS->modemRate; }
bool ControllerEmulator::unplugged() const { std::lock_guard l(mMutex); return mS->unplugged; }
int ControllerEmulator::hostByteCount() const { std::lock_guard l(mMutex); return mS->hostCount; }
int ControllerEmulator::quietAfter() const { std::lock_guard l(mMutex); return mS->quietAfter; }
bool ControllerEmulator::replying() const { std::lock_guard l(mMutex); return mS->replying; }

// Also starts the host byte count again, which the failure counts are compared with. Memories,
// command counts and a command under way stay as they are.
void ControllerEmulator::clearTranscript() {
    std::lock_guard l(mMutex);
    mS->transcript.clear();
    mS->violations.clear();
    mS->channels.clearSwitches();
    mS->bus.mCommands.clear();
    mS->hostCount = 0;
}

QByteArray ControllerEmulator::hostBytes() const {
    std::lock_guard l(mMutex);
    QByteArray out;
    for (const Byte& b : mS->transcript)
        if (b.fromHost) out += static_cast<char>(b.value);
    return out;
}

// Gives lines such as "> EC @9600"; a speed of 0 is left out.
QString TranscriptLine(const char* dir, const QByteArray& bytes, int baud) {
    QString line = QString::fromLatin1(dir) + QLatin1Char(' ') + hexBytes(bytes);
    if (baud > 0) line += QStringLiteral(" @%1").arg(baud);
    return line + QLatin1Char('\n');
}

// Joins neighbouring bytes of one direction into a line: "> EC @9600", "< EC", "> 80 @115200". It
// works on a copy, so the lock is not held meanwhile.
QString ControllerEmulator::transcriptText() const {
    const QList<Byte> t = transcript();
    QString out;
    QByteArray run;
    bool host = false;
    int baud = 0;
    // Runs one step past the end so that the last run is written too.
    for (int i = 0; i <= t.size(); ++i) {
        // A change of speed starts a new line for host bytes only, as device bytes are logged
        // without one.
        const bool flush = i == t.size() || t[i].fromHost != host || (host && t[i].baud != baud);
        if (flush && !run.isEmpty()) {
            out += TranscriptLine(host ? ">" : "<", run, host ? baud : 0);
            run.clear();
        }
        if (i == t.size()) break;
        host = t[i].fromHost;
        baud = t[i].baud;
        run += static_cast<char>(t[i].value);
    }
    return out;
}

}  // namespace kv7test

// --- input ports (E0/E1/E2) ---

namespace kv7test {
// Sets what the second byte of a port command with this code and number is answered with.
void ControllerEmulator::setPortValue(int code, int n, quint8 value) {
    std::lock_guard l(mMutex);
    mS->ports.set(code, n, value);
}
}  // namespace kv7test
