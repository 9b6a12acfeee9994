#pragma once
// The editor's servo commands through the controller palette's engine: each
// command is a status exchange, and its reply is taken by the exchange's id,
// so a reply is only ever handed to the request that caused it.
#include "codewindow/editing/ServoLink.h"

#include <QHash>
#include <QObject>

class TransmitEngine;

namespace editing {

class EngineServoLink : public QObject, public ServoLink {
    Q_OBJECT
public:
    explicit EngineServoLink(TransmitEngine* engine, QObject* parent = nullptr);
    QString execute(const QByteArray& bytes, bool closeAfter, const QString& task, Done done) override;

private:
    TransmitEngine* mEngine;
    QHash<quint64, Done> mWaiting;
};

}  // namespace editing
