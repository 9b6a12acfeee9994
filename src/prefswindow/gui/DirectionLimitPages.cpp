/*
 * Shows two pages of per-servo values, one with check cells and one with text cells, each as two
 * rows over the kServos channels. ShowValues copies an IndividualPages into the cells, and
 * CollectValues copies the cells into the one it is given. The preset buttons take another way and
 * hand a PrefsSession member function to RunPreset. No range is checked here: the limit texts are
 * passed on as text.
 */
#include "prefswindow/gui/DirectionLimitPages.h"

#include <QPushButton>

#include "platform/Localization.h"
#include "prefswindow/gui/PageParts.h"

namespace prefswindow {

namespace {

QString kMaximumRange() { return KV7_TEXT("PreferencesWindow.kMaximumRange", "Maximum"); }
QString kSufficientRange() { return KV7_TEXT("PreferencesWindow.kSufficientRange", "Sufficient"); }

// These are the row arguments of the ServoLists calls and must match the order of the captions
// given to its constructor, or the two values would change places.
constexpr int kFirstRow = 0;   // DIR, MIN
constexpr int kSecondRow = 1;  // Reverse, MAX
constexpr int kListsTop = 22;
constexpr int kListGap = 8;

}  // namespace

DirectionPage::DirectionPage(PrefsSession& session, QWidget* parent) : QGroupBox(parent), mSession(session) {
    makeCaptioned(this, IndividualPageCaptions()[1]);
    dLb = std::make_unique<ServoLists>(
        this, QStringList{QStringLiteral("DIR"), KV7_TEXT("PreferencesWindow.kReverse", "Reverse")},
        ServoList::Cells::Checks, 55, 20, 10, kListsTop, kListGap);
    PushButton2 = pageButton(this, kInitBtn(), QRect(dLb->right() - 94, 326, 94, 26));
    connect(PushButton2, &QPushButton::clicked, this, &DirectionPage::PushButton2_Action);
}

void DirectionPage::ShowValues(const IndividualPages& pages) {
    for (int ch = 0; ch < kServos; ++ch) {
        dLb->setChecked(kFirstRow, ch, pages.dir[ch]);
        dLb->setChecked(kSecondRow, ch, pages.reverse[ch]);
    }
}

void DirectionPage::CollectValues(IndividualPages& pages) const {
    for (int ch = 0; ch < kServos; ++ch) {
        pages.dir[ch] = dLb->checked(kFirstRow, ch);
        pages.reverse[ch] = dLb->checked(kSecondRow, ch);
    }
}

// The arguments change places here: the caller gives the channel first, the list takes the row
// first. Both are ints, so the compiler would not notice a mix-up.
void DirectionPage::SelectCell(int cell, int row) { dLb->select(row, cell); }

void DirectionPage::PushButton2_Action() {
    RunPreset(mSession, &PrefsSession::InitDirs);
}

LimitPage::LimitPage(PrefsSession& session, QWidget* parent) : QGroupBox(parent), mSession(session) {
    makeCaptioned(this, IndividualPageCaptions()[2]);
    aLb = std::make_unique<ServoLists>(this, QStringList{QStringLiteral("MIN"), QStringLiteral("MAX")},
                                       ServoList::Cells::Text, 55, 20, 10, kListsTop, kListGap);
    // The three buttons are 94 wide and start 100 apart, measured from the lists' right edge: that
    // leaves gaps of 6, and the last one ends exactly at the edge.
    PushButton13 = pageButton(this, kMaximumRange(), QRect(aLb->right() - 294, 326, 94, 26));
    PushButton12 = pageButton(this, kSufficientRange(), QRect(aLb->right() - 194, 326, 94, 26));
    PushButton1 = pageButton(this, kInitBtn(), QRect(aLb->right() - 94, 326, 94, 26));
    // A preset writes the type's limits at once and refills this page only.
    auto preset = [this](void (PrefsSession::*apply)()) { return [this, apply] { RunPreset(mSession, apply); }; };
    // Each call returns a lambda with its own copies of this and the member pointer, so the slot
    // stays valid after the constructor has returned.
    connect(PushButton13, &QPushButton::clicked, this, preset(&PrefsSession::MaximumLimits));
    connect(PushButton12, &QPushButton::clicked, this, preset(&PrefsSession::SufficientLimits));
    connect(PushButton1, &QPushButton::clicked, this, preset(&PrefsSession::InitLimits));
}

void LimitPage::ShowValues(const IndividualPages& pages) {
    for (int ch = 0; ch < kServos; ++ch) {
        aLb->setText(kFirstRow, ch, pages.limitMin[ch]);
        aLb->setText(kSecondRow, ch, pages.limitMax[ch]);
    }
}

void LimitPage::CollectValues(IndividualPages& pages) const {
    // Comes before the reads, so that a cell still being edited is part of what is collected.
    aLb->commitEditing();
    for (int ch = 0; ch < kServos; ++ch) {
        pages.limitMin[ch] = aLb->text(kFirstRow, ch);
        pages.limitMax[ch] = aLb->text(kSecondRow, ch);
    }
}

void LimitPage::SelectCell(int cell, int row) { aLb->select(row, cell); }

}  // namespace prefswindow
