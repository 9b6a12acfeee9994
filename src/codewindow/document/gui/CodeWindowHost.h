#pragma once
// Connects the code windows to the application: the document host that the
// application's opener calls, and the services (save dialog, controller,
// decompiler, recent files, servo limits) the windows use.
#include "app/core/OpenLogic.h"

class CodeWindowHost : public dazaRorirUtil::IDocumentHost {
public:
    QString askOpenFile(const QStringList& filters) override;
    QList<QPair<QObject*, QString>> openDocuments() override;
    void bringToFront(QObject* window) override;
    void OpenRoboDoc(const QString& path, int roboType) override;
    void OpenRoboObject(const QString& path, int roboType) override;
    void NewImported(const QString& title, const QString& text, int roboType) override;
};

// Fills CodeWindowServices and gives the host, which the program installs as
// the application's document host.
dazaRorirUtil::IDocumentHost& InstallCodeWindows();
