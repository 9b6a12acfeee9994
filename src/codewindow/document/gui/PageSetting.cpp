/*
 * Turns a page layout into seven text fields and back. Parse checks the fields before it builds a
 * layout, and Apply touches the printer only when Parse gave one.
 */
#include "codewindow/document/gui/PageSetting.h"

#include <QList>
#include <QPageSize>
#include <QPrinter>

namespace PageSetting {

QByteArray From(const QPageLayout& layout) {
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // Landscape with page size id 0 and margins of 36 points gives
    // "KV7PAGE1;0;1;36.00;36.00;36.00;36.00". The decimal sign is a point in every locale, so
    // Parse can read it back.
    return QByteArray("KV7PAGE1;") + QByteArray::number(static_cast<int>(layout.pageSize().id())) + ';' +
           QByteArray::number(layout.orientation() == QPageLayout::Landscape ? 1 : 0) + ';' +
           QByteArray::number(m.left(), 'f', 2) + ';' + QByteArray::number(m.top(), 'f', 2) + ';' +
           QByteArray::number(m.right(), 'f', 2) + ';' + QByteArray::number(m.bottom(), 'f', 2);
}

std::optional<QPageLayout> Parse(const QByteArray& text) {
    const QList<QByteArray> f = text.split(';');
    if (f.size() != 7 || f[0] != "KV7PAGE1") return std::nullopt;
    bool ok = true;
    const int id = f[1].toInt(&ok);
    // The range is checked before the number is cast to the enum below.
    if (!ok || id < 0 || id > QPageSize::LastPageSize) return std::nullopt;
    const int orient = f[2].toInt(&ok);
    if (!ok || (orient != 0 && orient != 1)) return std::nullopt;
    double m[4];
    for (int i = 0; i < 4; ++i) {
        m[i] = f[3 + i].toDouble(&ok);
        if (!ok || m[i] < 0 || m[i] > 300) return std::nullopt;
    }
    return QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(id)),
                       orient ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(m[0], m[1], m[2], m[3]),
                       QPageLayout::Point);
}

bool Apply(const QByteArray& text, QPrinter& printer) {
    const auto layout = Parse(text);
    if (!layout) return false;
    // A well-formed text can still give false here, when the printer refuses the layout.
    return printer.setPageLayout(*layout);
}

}  // namespace PageSetting
