#pragma once
// The field texts of the controller information dialog, made from the bytes
// that the information exchange read: six controller bytes, the two checksum
// bytes and the stored program's 16-byte info block. Bytes are read by
// position; a missing byte leaves its part of the text empty. A stored date
// or time that is none (month 13, hour 99: junk, or no program written by
// this program) says it is out of range, and keeps its bytes as read aside.
#include <QByteArray>
#include <QString>
#include <array>

struct ControllerInfoFields {
    enum Field {
        kControllerId, kFirmware, kMemorySize, kVariable, kStack, kChecksum,
        kFile, kDate, kTime, kSize, kCount
    };
    std::array<QString, kCount> text;
    // The bytes as read, for a field whose text says they are out of range.
    std::array<QString, kCount> asRead;
    const QString& operator[](int i) const { return text[static_cast<size_t>(i)]; }
};

ControllerInfoFields FormatControllerInformation(const QByteArray& ctrlrInfo, const QByteArray& checksum,
                                                 const QByteArray& progInfo);
