#pragma once
// Shared helpers of the palette tests: a 3D-model settings hook that counts
// how often the program settings are written (every write ends with the
// 3D-model file), and the path of a screenshot.
#include <QDir>
#include <QString>
#include <QStringList>

#include "app/core/Model3DPrefsHook.h"

namespace kv7test {

class CountingModelPrefs : public dazaRorirUtil::Model3DPrefsHook {
public:
    void init() override {}
    void handleXKey(const QString&, const QStringList&) override {}
    void readModel3DPrefer() override {}
    void writeModel3DPrefer() override { ++writes; }
    void accCalcSlop() override {}
    QStringList servoNames(int) override { return QStringList(24, QString()); }
    int defaultRoboType() override { return 0; }
    int writes = 0;
};

inline QString ShotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

}  // namespace kv7test
