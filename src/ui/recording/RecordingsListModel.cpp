/*
 * Swaps the whole list in one reset and answers only for file names, as display text and tooltip.
 */
#include "ui/recording/RecordingsListModel.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>

namespace mirvo {

void RecordingsListModel::setItems(QList<RecordingItem> items)
{
    // A reset makes attached views drop their selection, so rows must be selected again after it.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int RecordingsListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant RecordingsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const RecordingItem &item = m_items.at(index.row());
    if (role == Qt::DisplayRole)
        return QFileInfo(item.url).fileName();
    if (role == Qt::ToolTipRole)
        return PlainText::tip(QFileInfo(item.url).fileName());
    return {};
}

} // namespace mirvo
