#include "link/PortOpenAdvice.h"

#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The account to add: the one the program runs as.
QString userName() {
#ifdef Q_OS_UNIX
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
#endif
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QStringLiteral("$USER") : name;
}

// Who may use the device, as its owner, group and mode say. Serial adapters
// belong to "dialout" on most Linux systems, which is also the group named
// when the device cannot be looked at or belongs to root's group, which
// nobody is told to join. A device whose group may not both read and write
// it (mode 0600, or 0620 as a terminal's) is its owner's alone: joining a
// group gives no access.
struct DeviceAccess {
    QString group = QStringLiteral("dialout");
    QString ownerOnly;  // the owner's name when only the owner may open it
};

DeviceAccess deviceAccess(const QString& devicePath) {
    DeviceAccess access;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(devicePath).constData(), &st) != 0) return access;
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) {
        const passwd* pw = ::getpwuid(st.st_uid);
        access.ownerOnly = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
        return access;
    }
    if (st.st_gid != 0)
        if (const group* g = ::getgrgid(st.st_gid); g && g->gr_name) access.group = QString::fromLocal8Bit(g->gr_name);
#else
    Q_UNUSED(devicePath);
#endif
    return access;
}

}  // namespace

QString PortOpenAdvice(SerialOpenError kind, const QString& devicePath) {
    switch (kind) {
    case SerialOpenError::Permission: {
        const DeviceAccess access = deviceAccess(devicePath);
        if (!access.ownerOnly.isEmpty())
            return KV7_TEXT("TransmitWindow.kOwnerOnly",
                            "You may not use this port: only its owner (%1) may open it. Ask the administrator "
                            "to let you use it.")
                .arg(access.ownerOnly);
        const QString group = access.group;
        return KV7_TEXT("TransmitWindow.kNoPermission",
                        "You may not use this port. On Linux, ask the administrator to add you to the \"%1\" "
                        "group (sudo usermod -aG %1 %2), then log out and in again.")
            .arg(group, userName());
    }
    case SerialOpenError::NotFound:
        return KV7_TEXT("TransmitWindow.kケーブルが接続されていない可能性があります",
                        "There is a possibility that the cable is not connected....");
    default:
        return KV7_TEXT("TransmitWindow.k電源がオンになっているか確認して下さい",
                        "Please confirm whether the power supply turns on...");
    }
}

void TellPortNotOpened(const QString& portName, const QString& explanation, const QString& title) {
    platform::Beep();
    platform::MessageRequest m;
    m.icon = 2;
    m.actionCaption = QStringLiteral("OK");
    m.message = KV7_TEXT("PortOpen.kNotOpened", "The port %1 could not be opened.").arg(portName);
    m.explanation = explanation;
    m.title = title;
    platform::UiSink::current().message(m);
}
