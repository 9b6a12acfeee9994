#pragma once
// The module terminal's packet list: one numbered row per packet sent or
// received, in that order, coloured by packet type. Rows are only appended
// or all cleared, so the number of a row is its position.
#include <QAbstractTableModel>
#include <QColor>
#include <vector>

namespace btmodule {

class RbtPacketListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, TypeColumn, DataColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    // A row for the packet text; a non-empty `mark` flags it (shown in the
    // "#" column, the mark's reason as the tooltip).
    void append(const QString& packetText, const QString& mark = QString());
    void clear();
    QString packetText(int row) const;
    QString mark(int row) const;

    static QColor TypeColour(const QString& label);  // white for no known type
    static QString kNotSent();
    static QString kDamaged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString label;  // "REQ", "CFM", "IND", "RES" or empty; the type cell's tag
        QString text;
        QString mark;
    };
    std::vector<Row> mRows;
};

}  // namespace btmodule
