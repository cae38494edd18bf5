#pragma once

#include "recording/library/RecordingItem.h"

#include <QAbstractListModel>
#include <QList>

namespace mirvo {

// The library's recordings as list rows, in the order they are listed. The rows are painted by
// RecordingRow from the item itself; the display text is the file name (for accessibility and
// keyboard search).
class RecordingsListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<RecordingItem> &items() const { return m_items; }
    const RecordingItem &item(int row) const { return m_items.at(row); }
    void setItems(QList<RecordingItem> items);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<RecordingItem> m_items;
};

} // namespace mirvo
