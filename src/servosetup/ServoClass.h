#pragma once
// One servo channel as the zero-point tools see it, and the controller's
// one-byte form of a zero point: the signed difference from 100 in two's
// complement (100 is 0x00, 99 is 0xFF).
#include <QByteArray>

namespace servosetup {

// Value to byte; exact for values -28..227, other values wrap to a byte.
constexpr int ZeroToByte(int value) { return (value >= 100 ? value - 100 : value + 156) & 0xFF; }
constexpr int ByteToZero(int byte) { return (byte & 0xFF) <= 127 ? 100 + (byte & 0xFF) : (byte & 0xFF) - 156; }

class ServoClass {
public:
    ServoClass() = default;
    ServoClass(int id, int initialAngle) : mID(id), mInitialAngle(initialAngle) {}

    void SetZero(int value) { mZeroPoint = ZeroToByte(value); }
    int GetZero() const { return ByteToZero(mZeroPoint); }
    void SetZeroDirect(int byte, bool alsoInitial) {
        mZeroPoint = byte & 0xFF;
        if (alsoInitial) mZeroInitPoint = mZeroPoint;
    }
    int GetZeroDirect() const { return mZeroPoint; }
    void SetZeroToInit() { mZeroPoint = mZeroInitPoint; }
    int GetZeroInitDirect() const { return mZeroInitPoint; }

    int mID = 0;
    bool mExist = false;
    int mPresentAngle = 0;
    int mInitialAngle = 0;

private:
    int mZeroPoint = 0;
    int mZeroInitPoint = 0;
};

}  // namespace servosetup
