#pragma once
// The infrared pad's logic and the ten infrared slots that a simulated
// program reads through REMOCON(n) and, with the infrared input, AD(7).
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace remote {

namespace IRRemModule {
// Slot i's key, and the slot empties; 0 for i outside 0-9.
int REMOCON(int i);
void Fill(int key);  // every slot holds the key
void Clear();
extern std::array<int, 10> gRemValue;
}  // namespace IRRemModule

// The controller frame for key k (1-32) with remote ID 1-4 and variable 1-8.
QByteArray IRFrame(int key, int id, int variable);

struct RemoconTargets {
    std::function<void(int value, int number)> simulate;  // empty: no code window
    std::function<void(const QByteArray& frame)> excute;
    std::function<void()> armClear;  // starts the 1000 ms single-shot clear
};

class RemoconLogic {
public:
    explicit RemoconLogic(RemoconTargets targets) : mTargets(std::move(targets)) {}
    void KeyAction(int key);
    // A menu entry by its name (kRemoconMenu); returns false for a name that is no entry.
    bool Choose(const QString& entry);
    QString SetSettingText() const;

    int mRemNum = 1;
    int mRemType = 1;  // 1 simulation, 0 communication
    int mRemID = 1;

private:
    RemoconTargets mTargets;
};

// The menu entries in their order; "-" is the separator. They are the
// names Choose takes; RemoconEntryText gives each as the menu shows it.
extern const char* const kRemoconMenu[15];
QString RemoconEntryText(const QString& entry);

}  // namespace remote
