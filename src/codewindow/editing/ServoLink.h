#pragma once
// How the editor reaches the robot's servos: one status command whose bytes
// the controller answers one by one; `done` receives the reply of that very
// exchange (or a failure), never another caller's.
#include <QByteArray>
#include <QString>
#include <functional>

namespace editing {

class ServoLink {
public:
    using Done = std::function<void(bool ok, const QByteArray& reply, const QString& error)>;
    virtual ~ServoLink() = default;
    // closeAfter: close the port after the exchange unless the settings keep it connected.
    virtual void execute(const QByteArray& bytes, bool closeAfter, Done done) = 0;
};

}  // namespace editing
