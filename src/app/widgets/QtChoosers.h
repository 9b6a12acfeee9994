#pragma once
// The program's choosers: Qt's file, folder and colour dialogs and the
// font database.
#include "platform/Choosers.h"

class QWidget;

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

    // The file dialog every window of the program shows, Qt's own on every
    // desktop: it starts in a folder that exists, a save adds the chosen
    // type's extension to a name without one, its icons never come from
    // reading a file, and its columns show their texts whole. `start` is
    // the folder for Open and Folder, the proposed file for Save. The choice
    // becomes the start of the next dialog; empty when cancelled.
    enum class Ask { Open, Save, Folder };
    static QString ask(QWidget* parent, Ask kind, const QString& title, const QString& start, const QString& filters);
};
