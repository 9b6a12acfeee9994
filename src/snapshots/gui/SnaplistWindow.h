#pragma once
// The snapshot list: a narrow window with one thumbnail row per snapshot of
// a folder, watched once a second. A double click inserts the snapshot's
// pose text into the source editor of the code window activated last while
// the list is open; a dragged row carries that text. At most one exists
// (SnapPoseModule::gSnaplistWindow); "Show Snaplist" opens it.
#include "app/widgets/MenuBar.h"

#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "snapshots/SnapshotList.h"

namespace editing {
class EditBuffer;
}

namespace snapshots {

// The list box: rows without text, the file in the row's data, thumbnails
// painted from the cache.
class SnapListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SnapListBox(QWidget* parent = nullptr);
    static constexpr int kFileRole = Qt::UserRole;
    QString fileOfRow(int row) const;
    ThumbnailCache& thumbnails() { return mThumbnails; }
    // What a drag of the rows carries: the pose text as text/plain when the
    // snapshot has one, else nothing.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    ThumbnailCache mThumbnails;
};

class SnaplistWindow : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    explicit SnaplistWindow(QWidget* parent = nullptr);
    ~SnaplistWindow() override;

    // The open list, or nullptr.
    static SnaplistWindow* existing();
    // "Show Snaplist": the open list, else a new one, listing the snapshot
    // folder of the settings.
    static SnaplistWindow* ShowSnaplist();

    // Lists the folder when it exists; otherwise nothing changes. Does not
    // bring the window to the front.
    void ShowSnap(const QString& folder);
    void LoadSnapshot();

    // The editor a double click inserts into. owner guards its life: a
    // destroyed owner leaves the list without a target.
    void SetEf(editing::EditBuffer* editor, QObject* owner);
    // Clears the target when it is this editor.
    void ClearEf(editing::EditBuffer* editor);
    editing::EditBuffer* Ef() const;

    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    SnapListBox* slb;
    QTimer Timer1;
    QString mFolder;
    QDateTime mModify;  // the folder's time at the last listing; invalid before

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Timer1_Action();
    void slb_DoubleClick();

    KV7MenuBar* mMenuBar;
    editing::EditBuffer* mEf = nullptr;
    QPointer<QObject> mEfOwner;
};

}  // namespace snapshots
