/*
 * Paints one recording as a list row, with a symbol, the file name above a line of details and a
 * status chip at the right, and measures how high such a row is. paint() takes the item from
 * m_model by row number and not through the index's data, so the view has to show that model in
 * its own order; a sorting or filtering proxy in between would pair rows with the wrong
 * recordings. It places the chip first, because the chip's left edge limits the texts, and leaves
 * the second line to paintDetails().
 */
#include "ui/recording/RecordingRow.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/Chip.h"
#include "ui/recording/RecordingsLibrary.h"
#include "ui/recording/RecordingsListModel.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr int kGap = 10; // between the symbol, the text column and the chip
constexpr int kSymbolWidth = 18;
constexpr int kSymbolSize = 15;
constexpr int kLineGap = 2;
constexpr int kPartGap = 6; // between the parts of the details line
constexpr int kMinSpace = 8; // before the chip

QFont nameFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(13);
    return f;
}

} // namespace

// The model is held by reference and has to outlive the delegate.
RecordingRow::RecordingRow(const RecordingsListModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{ }

RecordingRow::~RecordingRow() = default;

QFont RecordingRow::detailFont(const QFont &base)
{
    QFont f = FixedFont::over(base);
    f.setPixelSize(11);
    return f;
}

// The first three parts always stand in this order and the folder, if there is one, comes fourth.
// paintDetails() knows the folder by that position, so a new part before it would shift the test
// there.
QStringList RecordingRow::details(const RecordingItem &item)
{
    QStringList parts { item.dateText(), item.durationText(), RecordingsLibrary::fileSizeText(item.bytes) };
    if (!item.folder.isEmpty())
        parts.append(item.folder);
    return parts;
}

QColor RecordingRow::statusColor(RecordingStatus status)
{
    switch (status) {
    case RecordingStatus::pending:
        return Brand::coral();
    case RecordingStatus::transcribed:
        return Brand::mint();
    case RecordingStatus::orphan:
        break;
    }
    return Brand::slate();
}

// Builds the chip for a status the first time a row needs it and hands the same one to later rows.
// Its label and colours are read at that moment and kept.
Chip &RecordingRow::chip(RecordingStatus status) const
{
    std::unique_ptr<Chip> &made = m_chips[status];
    if (!made) {
        switch (status) {
        case RecordingStatus::pending:
            made = std::make_unique<Chip>(L("open"), Chip::Style::plain, std::nullopt,
                QStringLiteral("clock"), Brand::slate(), false, std::function<void()>());
            break;
        case RecordingStatus::transcribed:
            made = std::make_unique<Chip>(L("transcribed"), Chip::Style::note, std::nullopt,
                QStringLiteral("checkmark.circle.fill"), Brand::mint(), false, std::function<void()>());
            break;
        case RecordingStatus::orphan:
            made = std::make_unique<Chip>(L("missing note"), Chip::Style::empty, std::nullopt,
                QStringLiteral("questionmark.circle"),
                QApplication::palette().color(QPalette::PlaceholderText), false, std::function<void()>());
            break;
        }
        // No layout ever sizes this chip, and paint() reads its size to place it.
        made->resize(made->sizeHint());
    }
    return *made;
}

QSize RecordingRow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int name = QFontMetrics(nameFont(option.font)).height();
    const int details = QFontMetrics(detailFont(option.font)).height();
    // Measures with the same two fonts as paint(). Lines of 16 and 13 give 16 + 2 + 13 = 31, more
    // than the symbol's 15, so the height is 37 plus both insets.
    return { 200, 2 * kInsetY + std::max(name + kLineGap + details, kSymbolSize) + 6 };
}

void RecordingRow::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Stops before save(), so the painter's state stays balanced, and keeps a row the model no
    // longer has from reaching item().
    if (!index.isValid() || index.row() >= m_model.rowCount())
        return;
    const RecordingItem &item = m_model.item(index.row());
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // A soft rounded band marks the selection, so the status colours read the same on it.
    const QRectF band = QRectF(option.rect).adjusted(4, 1, -4, -1);
    if (option.state & QStyle::State_Selected) {
        QColor fill = option.palette.color(QPalette::Highlight);
        // The band is stronger while the view has the focus, so an inactive selection can be told
        // apart.
        fill.setAlphaF(option.state & QStyle::State_HasFocus ? 0.24f : 0.16f);
        QPainterPath shape;
        shape.addRoundedRect(band, 6, 6);
        p.fillPath(shape, fill);
    } else if (option.state & QStyle::State_MouseOver) {
        QPainterPath shape;
        shape.addRoundedRect(band, 6, 6);
        p.fillPath(shape, Brand::surfaceSubtle(option.palette));
    }

    const QRect inner = option.rect.adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
    // center() counts whole pixels, so half a pixel is added: for rows 0 to 40 it gives 20, and
    // 20.5 is the true middle.
    const qreal middle = inner.center().y() + 0.5;
    const QPixmap wave = SymbolIcons::pixmap(
        QStringLiteral("waveform"), kSymbolSize, statusColor(item.status), p.device()->devicePixelRatioF());
    p.drawPixmap(
        QPointF(inner.left() + (kSymbolWidth - kSymbolSize) / 2.0, middle - kSymbolSize / 2.0), wave);

    Chip &badge = chip(item.status);
    const QSize chipSize = badge.size();
    // QRect::right() is the last pixel inside, one less than left plus width. With an inner area
    // from 10 to 109 and a chip 40 wide, the chip starts at 110 - 40 = 70 and ends flush at 109.
    const QPoint chipAt(inner.right() + 1 - chipSize.width(), int(middle - chipSize.height() / 2.0));
    badge.paintAt(p, QRect(chipAt, chipSize));

    const int textLeft = inner.left() + kSymbolWidth + kGap;
    const int textRight = chipAt.x() - kMinSpace;
    const QFont name = nameFont(option.font);
    const QFont detail = detailFont(option.font);
    const int nameHeight = QFontMetrics(name).height();
    const int detailHeight = QFontMetrics(detail).height();
    const qreal top = middle - (nameHeight + kLineGap + detailHeight) / 2.0;
    // On a row too narrow for any text the width becomes zero, not negative.
    const qreal width = std::max(0, textRight - textLeft);

    p.setFont(name);
    p.setPen(option.palette.color(QPalette::Text));
    // Cutting in the middle keeps the start of the name and the file extension readable.
    const QString shownName
        = QFontMetrics(name).elidedText(QFileInfo(item.url).fileName(), Qt::ElideMiddle, int(width));
    p.drawText(QRectF(textLeft, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    paintDetails(p, QRectF(textLeft, top + nameHeight + kLineGap, width, detailHeight), item, detail);
    p.restore();
}

// Draws the parts from left to right, each cut to the room still left, and stops when there is
// none. The caller restores the painter, so returning early is fine.
void RecordingRow::paintDetails(
    QPainter &p, const QRectF &line, const RecordingItem &item, const QFont &font) const
{
    p.setFont(font);
    p.setPen(Brand::slate());
    const QFontMetrics metrics(font);
    const QStringList parts = details(item);
    qreal x = line.left();
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const QString dot = QStringLiteral("·");
            p.drawText(QRectF(x, line.top(), line.right() - x, line.height()),
                Qt::AlignLeft | Qt::AlignVCenter, dot);
            // The gap is added after each part and after each dot, so a dot has 6 on both sides:
            // after a part 60 wide and a dot 5 wide, the next part starts at 60 + 6 + 5 + 6 = 77.
            x += metrics.horizontalAdvance(dot) + kPartGap;
        }
        const qreal room = line.right() - x;
        if (room <= 0)
            return;
        // The folder is the last part and gives way at its start, where the vault's name stands.
        const bool folder = i == 3;
        const QString text
            = metrics.elidedText(parts.at(i), folder ? Qt::ElideLeft : Qt::ElideRight, int(room));
        p.drawText(QRectF(x, line.top(), room, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += metrics.horizontalAdvance(text) + kPartGap;
    }
}

} // namespace mirvo
