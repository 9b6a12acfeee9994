// What QSerialPortLink puts on the line: the settings reach the terminal's
// own attributes, read back from the emulator's pseudo-terminal. A
// pseudo-terminal keeps the rate, the stop bits and the flow control but
// forces 8 data bits without parity, so those two are not seen here.
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "link/SerialLink.h"
#include "support/controller/ControllerEmulator.h"

namespace {

using P = SerialLineSettings::Parity;
using S = SerialLineSettings::StopBits;

termios attributesOf(const QString& path) {
    termios t{};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::tcgetattr(fd, &t);
        ::close(fd);
    }
    return t;
}

TEST(SerialLine, TheLineSettingsReachTheTerminal) {
    kv7test::ControllerEmulator emu;
    ASSERT_TRUE(emu.start()) << emu.error().toStdString();
    emu.setPassive(true);
    struct Row {
        const char* name;
        SerialLineSettings line;
        bool twoStops, softFlow, hardFlow;
    };
    const Row rows[] = {
        {"8N1, no flow control", {}, false, false, false},
        {"7E2", {7, P::Even, S::Two, false, false, false}, true, false, false},
        {"XON/XOFF", {8, P::None, S::One, true, false, false}, false, true, false},
        {"CTS", {8, P::None, S::One, false, true, false}, false, false, true},
        {"CTS wins over XON", {8, P::None, S::One, true, true, true}, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QSerialPortLink link;
        QString detail;
        ASSERT_EQ(link.openWith(emu.path(), 19200, r.line, &detail), SerialOpenError::None) << detail.toStdString();
        const termios t = attributesOf(emu.path());
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), r.twoStops);
        EXPECT_EQ(bool(t.c_iflag & IXON), r.softFlow);
        EXPECT_EQ(bool(t.c_iflag & IXOFF), r.softFlow);
        EXPECT_EQ(bool(t.c_cflag & CRTSCTS), r.hardFlow);
        EXPECT_EQ(cfgetospeed(&t), B19200);
        EXPECT_TRUE(link.isOpen()) << "a pseudo-terminal without DTR is no broken line";
        link.close();
    }
}

}  // namespace
