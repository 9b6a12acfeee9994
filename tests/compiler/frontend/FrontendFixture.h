#pragma once
// Helpers of the front-end tests: a fresh document, a fixed build date, a
// private Documents folder, and the error list as (message, line) pairs.
#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Entry = QPair<QString, int>;
using Entries = QList<Entry>;

inline Entries entriesOf(const rbDataClass& doc) {
    Entries out;
    for (qsizetype i = 1; i < doc.mErrStr.size(); ++i) out << Entry(doc.mErrStr.at(i), doc.mErrLine.at(i));
    return out;
}

inline QByteArray hex(const char* text) { return dazaRorirUtil::HexStrToAscStr(QString::fromLatin1(text)); }
inline QString hexOf(const QByteArray& bytes) { return dazaRorirUtil::HexStr(bytes); }

// Source lines joined with CR, as the editor holds them.
inline QString lines(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* l : list) out << QString::fromUtf8(l);
    return out.join(QLatin1Char('\r'));
}

// The line table as "number:statement" texts.
inline QStringList numberedStatements(rbDataClass& doc) {
    QStringList out;
    for (int i = 1; i <= doc.LineCount(); ++i)
        out << QString::number(doc.Line(i).mNum) + QLatin1Char(':') + doc.Line(i).mData;
    return out;
}

// A command list that makes a few words reserved, as the resource does.
inline const QString kTestCmdAll = QStringLiteral("<--IF--><--FOR--><--NEXT--><--MOVE--><--SPEED--><--DIM--><--CONST-->");

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Documents, mHome.filePath(QStringLiteral("Documents")));
        platform::Clock::setFixed(QDateTime(QDate(2009, 3, 14), QTime(15, 9, 26)));
        platform::recordingUiSink().reset();
        mSavedCmdAll = dazaRorirUtil::gCmdAll;
        dazaRorirUtil::gCmdAll = kTestCmdAll;
    }
    void TearDown() override {
        platform::Clock::setFixed(std::nullopt);
        platform::SpecialFolders::clearOverrides();
        dazaRorirUtil::gCmdAll = mSavedCmdAll;
    }
    int beeps() const { return platform::recordingUiSink().beeps; }
    QString path(const QString& name) const { return mHome.filePath(name); }

    QTemporaryDir mHome;
    QString mSavedCmdAll;
};
