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

QString QtChoosers::openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& filters) {
    return QFileDialog::getOpenFileName(nullptr, title, folder, filterText(filters));
}

QString QtChoosers::saveFile(const QString& title, const QString& suggestedPath,
                             const QList<platform::FileFilter>& filters) {
    return QFileDialog::getSaveFileName(nullptr, title, suggestedPath, filterText(filters));
}

QString QtChoosers::folder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(nullptr, title, startFolder);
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
