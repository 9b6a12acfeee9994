#pragma once
// The controller's input ports as the emulator answers them: the analog
// inputs (E2 n 00), byte inputs (E1 n 00) and bit inputs (E0 n 00). The
// emulator echoes the first two bytes and answers the 00 with the value set
// here for (code, n); 0 until set.
#include <QtGlobal>
#include <array>

namespace kv7test {

class PortInputs {
public:
    static bool isPortCode(int code) { return code >= 0xE0 && code <= 0xE2; }
    void set(int code, int n, quint8 value) { mValues[index(code, n)] = value; }
    quint8 value(int code, int n) const { return mValues[index(code, n)]; }

private:
    static size_t index(int code, int n) { return size_t((code - 0xE0) & 3) * 256 + size_t(n & 0xFF); }
    std::array<quint8, 4 * 256> mValues{};
};

}  // namespace kv7test
