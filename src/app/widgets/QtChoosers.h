#pragma once
// The program's choosers: Qt's file, folder and colour dialogs and the
// font database.
#include "platform/Choosers.h"

class QtChoosers : public platform::Choosers {
public:
    QString openFile(const QString& title, const QString& folder,
                     const QList<platform::FileFilter>& filters) override;
    QString saveFile(const QString& title, const QString& suggestedPath,
                     const QList<platform::FileFilter>& filters) override;
    QString folder(const QString& title, const QString& startFolder) override;
    std::optional<quint32> color(const QString& title, quint32 initial) override;
    QStringList fontFamilies() override;
    QStringList fixedPitchFamilies() override;

    // "Caption (*.a *.b);;Other (*.c)", the filter text of Qt's dialogs.
    static QString filterText(const QList<platform::FileFilter>& filters);
};
