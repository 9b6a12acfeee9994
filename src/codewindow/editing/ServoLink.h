#pragma once
// How the editor reaches the robot's servos: one status command whose bytes
// the controller answers one by one; `done` receives the reply of that very
// exchange (or its failure), never another caller's. A command that cannot
// start returns the reason at once and `done` is never called.
#include <QByteArray>
#include <QString>
#include <functional>

namespace editing {

class ServoLink {
public:
    using Done = std::function<void(bool ok, const QByteArray& reply, const QString& error)>;
    virtual ~ServoLink() = default;
    // closeAfter: close the port after the exchange unless the settings keep it connected.
    // `task` names what the user asked for, as a failure tells it ("reading
    // servo positions"). Empty when the exchange started, else why it did not.
    virtual QString execute(const QByteArray& bytes, bool closeAfter, const QString& task, Done done) = 0;
};

// The link an editor uses when it was given none: the controller palette
// registers one over its engine when it opens and clears it when it closes.
inline ServoLink*& DefaultServoLink() {
    static ServoLink* link = nullptr;
    return link;
}

}  // namespace editing
