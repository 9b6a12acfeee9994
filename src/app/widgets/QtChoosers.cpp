#include "app/widgets/QtChoosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>

QString QtChoosers::filterText(const QList<platform::FileFilter>& filters) {
    QStringList parts;
    for (const platform::FileFilter& f : filters) {
        parts << QStringLiteral("%1 (%2)").arg(f.caption, f.patterns.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(";;"));
}

// A dialog whose caller names no folder starts where the user chose last
// (or in the sources folder), not in the process's working directory.
QString QtChoosers::openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& filters) {
    const QString file =
        QFileDialog::getOpenFileName(nullptr, title, platform::ChooserStartPath(folder), filterText(filters));
    platform::RememberChosenFile(file);
    return file;
}

QString QtChoosers::saveFile(const QString& title, const QString& suggestedPath,
                             const QList<platform::FileFilter>& filters) {
    const QString file =
        QFileDialog::getSaveFileName(nullptr, title, platform::ChooserStartPath(suggestedPath), filterText(filters));
    platform::RememberChosenFile(file);
    return file;
}

QString QtChoosers::folder(const QString& title, const QString& startFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, title, platform::ChooserStartPath(startFolder));
    platform::RememberChosenFolder(chosen);
    return chosen;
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
