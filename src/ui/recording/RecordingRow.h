#pragma once

#include "recording/library/RecordingItem.h"

#include <QStyledItemDelegate>

#include <map>
#include <memory>

namespace mirvo {

class Chip;
class RecordingsListModel;

// Draws one recording of the library: a waveform in the colour of its status, the file name over
// a line of date, length, size and folder, and the status chip at the right end.
class RecordingRow : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Space around a row's content: above and below, and at the sides.
    static constexpr int kInsetY = 4;
    static constexpr int kInsetX = 10;

    RecordingRow(const RecordingsListModel &model, QObject *parent = nullptr);
    ~RecordingRow() override;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The parts of the details line, in order: date, length, size and, when it has one, folder.
    static QStringList details(const RecordingItem &item);
    static QColor statusColor(RecordingStatus status);
    // The chip a status is shown by; made once per status and painted wherever a row needs it.
    Chip &chip(RecordingStatus status) const;

private:
    static QFont detailFont(const QFont &base);
    void paintDetails(QPainter &p, const QRectF &line, const RecordingItem &item, const QFont &base) const;

    const RecordingsListModel &m_model;
    mutable std::map<RecordingStatus, std::unique_ptr<Chip>> m_chips;
};

} // namespace mirvo
