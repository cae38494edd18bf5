#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// The cells of the drawing picker's grid: one row per image file, shown by its path inside the
// vault, with its thumbnail as far as it has been decoded and whether it is the chosen one.
class DrawingGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1, // QString: the file's full path
        ThumbnailRole, // QImage: null while pending and when the file is no picture
        ThumbnailStateRole, // int: DrawingThumbnails::State
        SelectedRole, // bool
    };

    struct File
    {
        QString path;
        QString relativePath;
    };

    explicit DrawingGridModel(QObject *parent = nullptr);

    void setFiles(const QList<File> &files);
    void setSelected(const std::optional<QString> &path);
    QModelIndex indexOf(const QString &path) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void thumbnailReady(const QString &path);
    qint64 modifiedOf(int row) const;

    QList<File> m_files;
    QHash<QString, int> m_rows;
    // Read when a row is first shown: listing a thousand files costs no thousand look-ups.
    mutable QHash<int, qint64> m_modified;
    std::optional<QString> m_selected;
};

} // namespace mirvo
