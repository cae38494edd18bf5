/*
 * Serves a flat list of files that is replaced as a whole, with a path-to-row map beside it so
 * that a new choice or a finished picture finds its cell. Pictures are pulled: asking for a
 * thumbnail role may start a decode in the shared store, whose signal later has just that cell
 * repainted.
 */
#include "ui/notepane/DrawingGridModel.h"

#include "ui/notepane/DrawingThumbnails.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>
#include <QImage>

namespace mirvo {

DrawingGridModel::DrawingGridModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(&DrawingThumbnails::shared(), &DrawingThumbnails::ready, this, &DrawingGridModel::thumbnailReady);
}

void DrawingGridModel::setFiles(const QList<File> &files)
{
    beginResetModel();
    m_files = files;
    // Both hashes hold row numbers of the old list, so they must go with it. The selection is a
    // path and stays valid across the swap.
    m_rows.clear();
    m_modified.clear();
    for (int i = 0; i < m_files.size(); ++i)
        m_rows.insert(m_files.at(i).path, i);
    endResetModel();
}

void DrawingGridModel::setSelected(const std::optional<QString> &path)
{
    const std::optional<QString> before = m_selected;
    m_selected = path;
    // The old cell loses its mark and the new one gains it. A path that has no row in the current
    // list is passed over.
    for (const std::optional<QString> &p : { before, path }) {
        if (!p)
            continue;
        const QModelIndex i = indexOf(*p);
        if (i.isValid())
            emit dataChanged(i, i, { SelectedRole });
    }
}

QModelIndex DrawingGridModel::indexOf(const QString &path) const
{
    const auto found = m_rows.constFind(path);
    return found == m_rows.cend() ? QModelIndex() : index(*found);
}

int DrawingGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant DrawingGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const File &file = m_files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return PlainText::tip(file.relativePath);
    case PathRole:
        return file.path;
    case SelectedRole:
        return m_selected == file.path;
    case ThumbnailRole:
        return DrawingThumbnails::shared().thumbnail(file.path, modifiedOf(index.row())).image;
    case ThumbnailStateRole:
        return int(DrawingThumbnails::shared().thumbnail(file.path, modifiedOf(index.row())).state);
    default:
        return {};
    }
}

void DrawingGridModel::thumbnailReady(const QString &path)
{
    const QModelIndex i = indexOf(path);
    if (i.isValid())
        emit dataChanged(i, i, { ThumbnailRole, ThumbnailStateRole });
}

qint64 DrawingGridModel::modifiedOf(int row) const
{
    // The time is part of the thumbnail's key, so both thumbnail roles must see the same value; it
    // stays fixed per row until the next setFiles.
    auto found = m_modified.constFind(row);
    if (found == m_modified.cend())
        found = m_modified.insert(row, QFileInfo(m_files.at(row).path).lastModified().toMSecsSinceEpoch());
    return *found;
}

} // namespace mirvo
