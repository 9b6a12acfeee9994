/*
 * Serves stored packets to a Qt table view. Appending works out the type label once from the
 * packet text, through SetCmdLst, and keeps it with the text and the mark; data() then answers
 * each role from that stored row. Row numbers are computed from the position when a cell is drawn.
 * Changes to the rows sit between Qt's begin and end calls, which is how attached views learn of
 * them.
 */
#include "btmodule/RbtPacketListModel.h"

#include "btmodule/RbtPacket.h"
#include "platform/Localization.h"

namespace btmodule {

void RbtPacketListModel::append(const QString& packetText, const QString& mark) {
    // Taken before the push, so with 3 rows the new one is inserted at index 3 and shows as number
    // 4. The number and damaged flag that SetCmdLst returns are not kept; only the mark can flag a
    // row.
    const int at = int(mRows.size());
    const RbtPacketRow row = SetCmdLst(at, packetText);
    beginInsertRows(QModelIndex(), at, at);
    mRows.push_back({row.label, row.text, mark});
    endInsertRows();
}

void RbtPacketListModel::clear() {
    // With nothing to remove, views are spared a reset, which would cost them their selection.
    if (mRows.empty()) return;
    beginResetModel();
    mRows.clear();
    endResetModel();
}

QString RbtPacketListModel::packetText(int row) const {
    // An index outside the list, such as -1, gives an empty string instead of reading beyond the
    // vector.
    return row >= 0 && row < int(mRows.size()) ? mRows[size_t(row)].text : QString();
}

QString RbtPacketListModel::mark(int row) const {
    return row >= 0 && row < int(mRows.size()) ? mRows[size_t(row)].mark : QString();
}

QColor RbtPacketListModel::TypeColour(const QString& label) {
    if (label == QLatin1String("REQ")) return QColor(0xF8, 0xFF, 0xC9);
    if (label == QLatin1String("CFM")) return QColor(0xDD, 0xFF, 0xF6);
    if (label == QLatin1String("IND")) return QColor(0xD3, 0xFF, 0xD8);
    if (label == QLatin1String("RES")) return QColor(0xFF, 0xE5, 0xF0);
    return QColor(Qt::white);
}

QString RbtPacketListModel::kNotSent() { return KV7_TEXT("RbtTermWindow.kNotSent", "not sent"); }
QString RbtPacketListModel::kDamaged() {
    return KV7_TEXT("RbtTermWindow.kDamaged", "received with a wrong end byte or checksum");
}

int RbtPacketListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(mRows.size());
}

int RbtPacketListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RbtPacketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(mRows.size())) return {};
    const Row& r = mRows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // The first row reads "1", or "1!" when it carries a mark.
        case NumberColumn: return QString::number(index.row() + 1) + (r.mark.isEmpty() ? QString() : QStringLiteral("!"));
        case TypeColumn: return r.label;
        case DataColumn: return r.text;
        default: return {};
        }
    case Qt::BackgroundRole: return TypeColour(r.label);
    case Qt::ForegroundRole: return QColor(Qt::black);  // the type colours are light on every theme
    case Qt::ToolTipRole: return index.column() == NumberColumn && !r.mark.isEmpty() ? QVariant(r.mark) : QVariant();
    case Qt::UserRole: return index.column() == TypeColumn ? QVariant(r.label) : QVariant();
    default: return {};
    }
}

QVariant RbtPacketListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case NumberColumn: return QStringLiteral("#");
    case TypeColumn: return KV7_TEXT("RbtTermWindow.kTypeHeading", "Type");
    case DataColumn: return KV7_TEXT("RbtTermWindow.kDataColumn", "Data");
    default: return {};
    }
}

}  // namespace btmodule
