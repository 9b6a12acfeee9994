#include "codewindow/editing/gui/FindWindow.h"

#include "app/widgets/EditMenuFields.h"
#include "platform/CooperativeTask.h"
#include "platform/Localization.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace editing {

namespace {
QPointer<FindWindow>& theWindow() {
    static QPointer<FindWindow> w;
    return w;
}
// Replacements per step of Replace All: each step is short, and Escape is
// seen between steps. Every replacement reads the whole text, so in a long
// source a step also ends once it has run this long.
constexpr int kReplacementsPerStep = 64;
constexpr qint64 kStepBudgetNs = 15'000'000;
}  // namespace

FindWindow* FindWindow::instance() {
    if (!theWindow()) theWindow() = new FindWindow();
    return theWindow();
}

FindWindow::FindWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("MyFindWindow.k検索置換", "Find / Replace"));
    // A close box alone, asked for as a tool window: to a plain window the
    // window manager adds zoom and minimise buttons whatever its hints say.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    // Every window carries the program's menu bar; the form keeps its own
    // 435 x 120 below it, wider only where the bar needs it for its menus.
    mMenuBar = new KV7MenuBar(this, this);
    grid->setMenuBar(mMenuBar);
    setFixedSize(qMax(435, mMenuBar->wholeWidth()), 120 + mMenuBar->sizeHint().height());
    auto* l1 = new QLabel(KV7_TEXT("MyFindWindow.k検索S", "Find:"));
    auto* l2 = new QLabel(KV7_TEXT("MyFindWindow.k置換S", "Replace:"));
    for (QLabel* l : {l1, l2}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mFind = new QLineEdit;
    mReplace = new QLineEdit;
    mFind->setFixedWidth(200);
    mReplace->setFixedWidth(200);
    mFindPB = new QPushButton(KV7_TEXT("MyFindWindow.k検索", "Find"));
    mReplaceNextPB = new QPushButton(KV7_TEXT("MyFindWindow.k置換後次を検索", "Replace / Next"));
    mReplaceAllPB = new QPushButton(KV7_TEXT("MyFindWindow.kすべてを置換", "Replace All"));
    for (QPushButton* b : {mFindPB, mReplaceNextPB, mReplaceAllPB}) {
        b->setFixedWidth(130);
        b->setEnabled(false);
    }
    mFindPB->setDefault(true);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(mFind, 0, 1);
    grid->addWidget(mFindPB, 0, 2);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(mReplace, 1, 1);
    grid->addWidget(mReplaceNextPB, 1, 2);
    grid->addWidget(mReplaceAllPB, 2, 2);
    mNote = new QLabel;
    mNote->setWordWrap(true);
    grid->addWidget(mNote, 2, 0, 1, 2);
    setTabOrder(mFind, mReplace);
    setTabOrder(mReplace, mFindPB);
    setTabOrder(mFindPB, mReplaceNextPB);
    setTabOrder(mReplaceNextPB, mReplaceAllPB);

    connect(mFind, &QLineEdit::textChanged, this, &FindWindow::findTextChanged);
    connect(mReplace, &QLineEdit::textChanged, this, [](const QString& t) { gFind().gFindRepWord = t; });
    // Return, as people press it again and again, goes on to the next hit,
    // wherever the focus stands in the window: also on the Find button just
    // clicked, which would otherwise start again from the top.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (mFindPB->isEnabled()) findNextOrStart();
        });
    }
    connect(mFindPB, &QPushButton::clicked, this, &FindWindow::DoFindStart);
    connect(mReplaceNextPB, &QPushButton::clicked, this, &FindWindow::replaceFindNext);
    connect(mReplaceAllPB, &QPushButton::clicked, this, &FindWindow::replaceAll);
    mTimer1.setInterval(300);
    connect(&mTimer1, &QTimer::timeout, this, &FindWindow::refreshButtons);
    // A search that ends without a hit beeps; the note says why.
    connect(this, &FindWindow::replaceAllFinished, this, [this](int replacements) {
        // A Replace All ends past the last hit it replaced: nothing to tell.
        if (replacements > 0) gFind().outcome = FindOutcome::None;
        showOutcome();
    });
    mTimer1.start();
}

FindWindow::~FindWindow() = default;

void FindWindow::findTextChanged(const QString& t) {
    FindState& f = gFind();
    f.gFindPos = 0;
    mFindPB->setEnabled(!t.isEmpty());
    mReplaceNextPB->setEnabled(false);
    mReplaceAllPB->setEnabled(!t.isEmpty());
    f.gFindWord = t;
    f.gFindWindow = gActiveFindTarget();
    f.outcome = FindOutcome::None;
    f.passedIn = nullptr;
    showOutcome();
}

void FindWindow::refreshButtons() {
    mReplaceNextPB->setEnabled(gFind().gFindWindow != nullptr && gFind().gFindPos != 0);
    showOutcome();  // also after a Find Next given in a code window
}

void FindWindow::showOutcome() {
    QString note;
    switch (gFind().outcome) {
    case FindOutcome::None:
    case FindOutcome::Hit: break;
    case FindOutcome::HitFromTop:
        note = KV7_TEXT("MyFindWindow.kFromTheTop", "Passed the last hit: found again from the top.");
        break;
    case FindOutcome::PassedLast:
        note = KV7_TEXT("MyFindWindow.kPassedTheLastHit", "Passed the last hit. Find starts again at the top.");
        break;
    case FindOutcome::NotFound: note = KV7_TEXT("MyFindWindow.kNotFound", "Not found."); break;
    }
    if (mNote->text() != note) mNote->setText(note);
}

// Every search of this window shows the hit in the code window but leaves
// the keyboard here: the keys typed next are meant for this window.
void FindWindow::DoFindStart() {
    if (FindTarget* t = gActiveFindTarget()) editing::DoFindStart(*t, HitFocus::Finder);
    showOutcome();
    stayInFront();
}

void FindWindow::findNext() {
    if (FindTarget* t = gFind().gFindWindow) {
        DoFindFind(*t, HitFocus::Finder);
        showOutcome();
        stayInFront();
    } else {
        DoFindStart();
    }
}

void FindWindow::findNextOrStart() {
    // The next hit of the search going on in the window searched now; a new
    // search from the top after the text changed, after the last hit, or in
    // another window.
    const FindState& f = gFind();
    if (f.gFindWindow && f.gFindWindow == gActiveFindTarget() && f.gFindPos > 0) findNext();
    else DoFindStart();
}

void FindWindow::replaceFindNext() {
    if (FindTarget* t = gFind().gFindWindow) DoFindReplaceFindNext(*t, HitFocus::Finder);
    showOutcome();
    stayInFront();
}

void FindWindow::stayInFront() {
    if (isVisible()) raise();
}

bool FindWindow::replaceAllRunning() const { return mTask && mTask->isRunning(); }

void FindWindow::replaceAll() {
    FindTarget* t = gActiveFindTarget();
    if (!t || replaceAllRunning()) return;
    mRun.start(*t, HitFocus::Finder);
    showOutcome();
    stayInFront();
    delete mTask;
    mTask = new platform::CooperativeTask(
        [this] {
            FindTarget* target = gFind().gFindWindow;
            if (!target) return true;
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < kReplacementsPerStep && clock.nsecsElapsed() < kStepBudgetNs; ++i)
                if (mRun.step(*target, 1)) return true;
            return false;
        },
        this);
    connect(mTask, &platform::CooperativeTask::finished, this, [this] { emit replaceAllFinished(mRun.replacements()); });
    mTask->start();
}

void FindWindow::cancelReplaceAll() {
    if (!replaceAllRunning()) return;
    mRun.cancel();  // the next step sees it and ends the run
}

bool FindWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    if (name == QLatin1String("EditFind")) {
        DoFindStart();
        return true;
    }
    if (name == QLatin1String("EditFindNext")) {
        findNext();
        return true;
    }
    return FieldEditAction(this, name);
}

void FindWindow::enableMenuItems(QSet<QString>& enabled) {
    enabled << QStringLiteral("FileClose") << QStringLiteral("EditFind") << QStringLiteral("EditFindNext");
    FieldEditItems(this, enabled);
}

void FindWindow::keyPressEvent(QKeyEvent* e) {
    if (replaceAllRunning() && (e->key() == Qt::Key_Escape ||
                                (e->key() == Qt::Key_Period && (e->modifiers() & Qt::ControlModifier)))) {
        cancelReplaceAll();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace editing
