/*
 * Shows the snapshots of a folder as a column of thumbnails and gives out their pose texts, by
 * drag or by a double click that inserts into an edit buffer. ShowSnap takes a folder and
 * LoadSnapshot makes one row per file; a row holds only the path, from which the delegate gets the
 * thumbnail while painting. A timer compares the folder's modification time once a second and
 * reloads when it is newer. The window deletes itself on close, so a pointer to it must not be
 * kept past that.
 */
#include "snapshots/gui/SnaplistWindow.h"
#include "platform/Localization.h"

#include "app/core/SnapPoseModule.h"
#include "codewindow/editing/EditBuffer.h"
#include "platform/SpecialFolders.h"
#include "app/widgets/WindowFront.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace snapshots {

namespace {

constexpr int kWidth = 145;
constexpr int kHeight = 527;
constexpr int kListHeight = 512;
constexpr int kWatchMs = 1000;

// Paints a row's thumbnail over the ordinary row background (selection
// included); the rows hold no text.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's parent, so mBox stays valid as long as the delegate exists.
    explicit ThumbnailDelegate(SnapListBox* box) : QStyledItemDelegate(box), mBox(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString file = index.data(SnapListBox::kFileRole).toString();
        if (file.isEmpty()) return;
        // The first paint of a row decodes its file; later ones take the picture from the cache. A
        // file without a picture leaves the bare background.
        PaintThumbnail(*painter, option.rect, mBox->thumbnails().thumbnail(file));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kSnaplistRowHeight};
    }

private:
    SnapListBox* mBox;
};

// The QPointer turns null when the window is deleted, so ShowSnaplist then creates a new one
// instead of using a dead pointer.
QPointer<SnaplistWindow>& theWindow() {
    static QPointer<SnaplistWindow> w;
    return w;
}

}  // namespace

SnapListBox::SnapListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new ThumbnailDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    // Rows can be dragged out, but nothing can be dropped in or reordered.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Lets the view measure one row for all, which holds because they share kSnaplistRowHeight.
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
}

QString SnapListBox::fileOfRow(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->data(kFileRole).toString() : QString();
}

// Reads the file when the drag starts, not while listing. A snapshot without a pose gives data
// with no text, so a text target has nothing to insert.
QMimeData* SnapListBox::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* data = new QMimeData;
    if (items.isEmpty()) return data;
    const QString text = SnapshotPoseText(items.first()->data(kFileRole).toString());
    if (!text.isEmpty()) data->setText(text);
    return data;
}

SnaplistWindow* SnaplistWindow::existing() { return theWindow(); }

// Reuses the open window if there is one. An empty or missing snapshot folder makes ShowSnap
// return early, and the window keeps the folder it had.
SnaplistWindow* SnaplistWindow::ShowSnaplist() {
    SnaplistWindow* w = theWindow();
    if (!w) w = new SnaplistWindow;
    w->ShowSnap(SnapPoseModule::gSnapPoseFolder);
    ShowInFront(w);
    return w;
}

SnaplistWindow::SnaplistWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("SnaplistWindow.kTitle", "Snaplist"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mMenuBar = new KV7MenuBar(this, this);
    const int bar = mMenuBar->sizeHint().height();
    setMinimumSize(64, 64);
    setMaximumSize(kWidth, 32000);
    slb = new SnapListBox(this);
    slb->setGeometry(0, bar, kWidth, kListHeight);
    resize(kWidth, kHeight + bar);
    connect(slb, &QListWidget::itemDoubleClicked, this, [this] { slb_DoubleClick(); });
    Timer1.setInterval(kWatchMs);
    connect(&Timer1, &QTimer::timeout, this, &SnaplistWindow::Timer1_Action);
    Timer1.start();

    // The first tick lists Pictures/KV7Snap unless the caller's ShowSnap
    // lists a folder first.
    const QString pictures = platform::SpecialFolders::path(platform::SpecialFolders::Pictures);
    mFolder = QDir(pictures).filePath(QStringLiteral("KV7Snap"));
    QDir().mkpath(mFolder);
    // Registered in the constructor, so existing() finds the window however it was created.
    theWindow() = this;
    SnapPoseModule::gSnaplistWindow = this;
}

SnaplistWindow::~SnaplistWindow() {
    // Covers deletion without a close event. The comparison keeps the entry of another window that
    // has registered since.
    if (SnapPoseModule::gSnaplistWindow == this) SnapPoseModule::gSnaplistWindow = nullptr;
}

void SnaplistWindow::ShowSnap(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    mFolder = folder;
    // Taken before the listing, so a file that arrives meanwhile can still make the folder look
    // newer at the next tick.
    mModify = QFileInfo(folder).lastModified();
    LoadSnapshot();
}

void SnaplistWindow::LoadSnapshot() {
    // Only names are read here; the thumbnails are decoded when their rows
    // are first painted.
    const QStringList files = ListSnapshotFiles(mFolder);
    // Deletes the old rows, and the selection goes with them on each reload.
    slb->clear();
    for (const QString& file : files) {
        auto* row = new QListWidgetItem;
        row->setData(SnapListBox::kFileRole, file);
        row->setSizeHint(QSize(kWidth, kSnaplistRowHeight));
        slb->addItem(row);
    }
    // Thumbnails of files still present survive the reload, so only new or changed ones are
    // decoded.
    slb->thumbnails().keepOnly(files);
    slb->viewport()->update();
}

void SnaplistWindow::Timer1_Action() {
    if (mFolder.isEmpty()) return;
    const QFileInfo info(mFolder);
    if (!info.isDir()) return;
    // An invalid mModify means no folder has been listed yet, so the first tick loads the default
    // one.
    if (!mModify.isValid() || info.lastModified() > mModify) ShowSnap(mFolder);
}

void SnaplistWindow::SetEf(editing::EditBuffer* editor, QObject* owner) {
    mEf = editor;
    mEfOwner = owner;
}

void SnaplistWindow::ClearEf(editing::EditBuffer* editor) {
    // An editor that goes away late must not unset another that has become the target since.
    if (editor && editor == mEf) SetEf(nullptr, nullptr);
}

// The buffer is given out only while its owner is set, so callers must ask again each time and
// expect null.
editing::EditBuffer* SnaplistWindow::Ef() const { return mEfOwner ? mEf : nullptr; }

// Replaces the target's selection with the pose text. Without a target, a selected row or a pose
// in the file, the editor is left alone.
void SnaplistWindow::slb_DoubleClick() {
    editing::EditBuffer* target = Ef();
    if (!target) return;
    const QList<QListWidgetItem*> selected = slb->selectedItems();
    if (selected.isEmpty()) return;
    const QString text = SnapshotPoseText(selected.first()->data(SnapListBox::kFileRole).toString());
    if (!text.isEmpty()) target->replaceSelection(text);
}

bool SnaplistWindow::menuAction(const QString& name, int) {
    if (name != QLatin1String("FileClose")) return false;
    close();
    return true;
}

void SnaplistWindow::enableMenuItems(QSet<QString>& enabled) { enabled << QStringLiteral("FileClose"); }

// Deletion on close comes later through the event loop, so the timer and the global pointer are
// dealt with now; otherwise a tick or another caller could still reach the closing window.
void SnaplistWindow::closeEvent(QCloseEvent* event) {
    Timer1.stop();
    if (SnapPoseModule::gSnaplistWindow == this) SnapPoseModule::gSnaplistWindow = nullptr;
    QWidget::closeEvent(event);
}

// No layout manager is used: the menu bar takes its own height at the top and the list gets the
// rest.
void SnaplistWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = mMenuBar->sizeHint().height();
    mMenuBar->setGeometry(0, 0, width(), bar);
    slb->setGeometry(0, bar, width(), height() - bar);
}

}  // namespace snapshots
