#include "app/widgets/QtChoosers.h"

#include "app/core/DocumentTypes.h"
#include "app/widgets/OnScreen.h"

#include <QColorDialog>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Icons and type names from an entry's name and kind alone. Qt's own
// provider reads a file whose name tells no type, and some files are never
// done being read: listing /proc as root froze the dialog on /proc/kmsg.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return icon(Folder);
        const QIcon themed = QIcon::fromTheme(mMime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).iconName());
        return themed.isNull() ? icon(File) : themed;
    }
    QString type(const QFileInfo& info) const override {
        if (info.isRoot() || !info.isFile()) return QFileIconProvider::type(info);  // reads nothing but the entry
        return typeOfName(info.fileName());
    }
    // The program's own files by the names the program gives their types;
    // the desktop's MIME database may not know them, or know another
    // kind by the same extension.
    QString typeOfName(const QString& fileName) const {
        const QString own = dazaRorirUtil::TypeCaptionOfFile(fileName);
        if (!own.isEmpty()) return own;
        const QMimeType mime = mMime.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase mMime;
};

NameOnlyIconProvider& nameOnlyIcons() {
    static NameOnlyIconProvider provider;
    return provider;
}

// The extensions of a filter text's patterns in order ("dazarorir (*.bas)"
// gives ".bas"); none for a filter of every file.
QStringList extensionsOf(const QString& filters) {
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s*?\\[\\])]+)"));
    QStringList found;
    for (auto it = pattern.globalMatch(filters); it.hasNext();) found << it.next().captured(1);
    return found;
}

// The extension a save adds for the chosen type: its first pattern's.
QString suffixOf(const QString& nameFilter) { return extensionsOf(nameFilter).value(0).mid(1); }

// The widest text a column of the detail view shows, measured in the
// dialog's font: Qt sizes these columns for "128.88 GB" and a date with a
// two-digit year, which cut sizes in bytes and this locale's dates.
int widestOf(const QStringList& texts, const QFontMetrics& fm) {
    int widest = 0;
    for (const QString& t : texts) widest = qMax(widest, fm.horizontalAdvance(t));
    return widest;
}

void widenColumns(QTreeView* tree, const QStringList& types) {
    QHeaderView* header = tree->header();
    if (header->count() < 4) return;
    const QFontMetrics fm(tree->font());
    const QLocale locale = QLocale::system();
    QStringList sizes, dates;
    for (qint64 bytes : {qint64(999), qint64(1023) * 1024 + 1013, qint64(1023) * 1024 * 1024 + 1013 * 1024,
                         qint64(1023) * 1024 * 1024 * 1024})
        sizes << locale.formattedDataSize(bytes);
    for (int month = 1; month <= 12; ++month)
        dates << locale.toString(QDateTime(QDate(2088, month, 28), QTime(23, 59, 58)), QLocale::ShortFormat);
    // The delegate keeps a margin on each side of the text.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + fm.averageCharWidth();
    const int widths[] = {widestOf(sizes, fm), widestOf(types, fm), widestOf(dates, fm)};
    for (int column = 1; column <= 3; ++column)
        header->resizeSection(column, qMax(header->sectionSize(column), widths[column - 1] + margins));
}

// Once the dialog is laid out, it grows to show every column without
// scrolling sideways, as far as the screen allows.
class FitColumnsOnShow : public QObject {
public:
    FitColumnsOnShow(QFileDialog* dialog, QTreeView* tree) : QObject(dialog), mDialog(dialog), mTree(tree) {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mDialog && event->type() == QEvent::Show && !mDone) {
            mDone = true;
            // Room for the scroll bar a long folder shows once it is listed.
            const int scrollBar = mTree->verticalScrollBar()->isVisible() ? 0 : mTree->verticalScrollBar()->sizeHint().width();
            const int missing = mTree->header()->length() + scrollBar - mTree->viewport()->width();
            if (missing > 0) {
                int width = mDialog->width() + missing;
                if (const QScreen* screen = mDialog->screen()) width = qMin(width, screen->availableGeometry().width());
                mDialog->resize(width, mDialog->height());
                // Placed again at its new width.
                onscreen::PlaceOver(mDialog, mDialog->parentWidget());
            }
        }
        return false;
    }

private:
    QFileDialog* mDialog;
    QTreeView* mTree;
    bool mDone = false;
};

// The save dialog: a name that does not end in the chosen type's extension
// gets it before the dialog asks about replacing a file, so the question
// names the file really written ("walk.v2" is saved as "walk.v2.bas"; Qt's
// own default suffix goes only to a name without a dot).
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (acceptMode() == AcceptSave && chosen.size() == 1 && !QFileInfo(chosen[0]).isDir()) {
            const QString named = platform::WithSaveExtension(chosen[0], extensionsOf(selectedNameFilter()));
            // The rule only appends: the name field gets the same ending.
            auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (named != chosen[0] && field && named.startsWith(chosen[0]))
                field->setText(field->text() + named.mid(chosen[0].size()));
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString QtChoosers::filterText(const QList<platform::FileFilter>& filters) {
    QStringList parts;
    for (const platform::FileFilter& f : filters) {
        parts << QStringLiteral("%1 (%2)").arg(f.caption, f.patterns.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(";;"));
}

QString QtChoosers::ask(QWidget* parent, Ask kind, const QString& title, const QString& start, const QString& filters) {
    const QString proposed = kind == Ask::Save ? platform::ChooserStartPath(start) : QString();
    const bool proposesName = kind == Ask::Save && !QFileInfo(proposed).isDir();
    const QString folder = proposesName ? QFileInfo(proposed).absolutePath()
                                        : kind == Ask::Save ? proposed : platform::ChooserStartFolder(start);
    // Made in the folder it starts in: made without one, it would first
    // list the folder a dialog showed last, with Qt's icons.
    SaveDialog dialog(parent, title, folder);
    // Qt's own dialog everywhere: a desktop's dialog would bring its own
    // icon sniffing and column widths, and tests could not type into it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&nameOnlyIcons());
    if (kind == Ask::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(kind == Ask::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setAcceptMode(kind == Ask::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (!filters.isEmpty()) dialog.setNameFilter(filters);
    }
    if (kind == Ask::Save) {
        if (proposesName) dialog.selectFile(QFileInfo(proposed).fileName());
        // A name typed without an extension gets the chosen type's: a file
        // saved as "walk" could never be opened again.
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    }
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // The types the dialog lists most: folders, files of its filters and
        // files whose name tells no type.
        QStringList types{nameOnlyIcons().type(QFileInfo(QDir::rootPath())),
                          nameOnlyIcons().type(QFileInfo(QDir::homePath())), nameOnlyIcons().typeOfName(QStringLiteral("x"))};
        for (const QString& extension : extensionsOf(filters)) types << nameOnlyIcons().typeOfName(QStringLiteral("x") + extension);
        widenColumns(tree, types);
        new FitColumnsOnShow(&dialog, tree);
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QString chosen = dialog.selectedFiles().value(0);
    if (kind == Ask::Folder) platform::RememberChosenFolder(chosen);
    else platform::RememberChosenFile(chosen);
    return chosen;
}

QString QtChoosers::openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& filters) {
    return ask(nullptr, Ask::Open, title, folder, filterText(filters));
}

QString QtChoosers::saveFile(const QString& title, const QString& suggestedPath,
                             const QList<platform::FileFilter>& filters) {
    return ask(nullptr, Ask::Save, title, suggestedPath, filterText(filters));
}

QString QtChoosers::folder(const QString& title, const QString& startFolder) {
    return ask(nullptr, Ask::Folder, title, startFolder, QString());
}

std::optional<quint32> QtChoosers::color(const QString& title, quint32 initial) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFF), nullptr, title);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.rgb() & 0xFFFFFF;
}

QStringList QtChoosers::fontFamilies() { return QFontDatabase::families(); }

QStringList QtChoosers::fixedPitchFamilies() {
    // A family counts as fixed pitch only when narrow and wide letters really
    // measure alike: some families claim to be fixed and are not.
    QStringList fixed;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont font(family, 12);
        const QFontMetrics m(font);
        if (m.horizontalAdvance(QStringLiteral("iiiiiiiiii")) == m.horizontalAdvance(QStringLiteral("MMMMMMMMMM")))
            fixed << family;
    }
    return fixed;
}
