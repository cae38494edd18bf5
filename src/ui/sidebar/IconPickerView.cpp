/*
 * Lets the user pick one icon value from a grid of symbols, a grid of emojis or an image file. The
 * two grids share one page, one search field and one list widget, which refill() empties and
 * builds again when the tab or the query changes. A clicked cell, the default button and a chosen
 * image all end in finish(), which hands the value to the callback and then accepts the dialog.
 * Closing rejects the dialog and calls nothing.
 */
#include "ui/sidebar/IconPickerView.h"

#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "core/sidebar/QuorvelEmojis.h"
#include "core/sidebar/QuorvelIcons.h"
#include "ui/icons/PictureFileDialog.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Cells have no text, so the symbol name or emoji is kept under this item role and read back on a
// click.
constexpr int kValueRole = Qt::UserRole + 1;
// Side of a cell in device-independent pixels. The grid adds 6, so neighbouring cells start 40
// apart.
constexpr int kCell = 34;

// The picker offers the symbols the icon layer can draw: a name it cannot draw would show an empty
// square wherever the item appears.
QStringList drawableSymbols(const QString &query)
{
    QStringList out;
    for (const QString &name : QuorvelIcons::filtered(query)) {
        if (SymbolIcons::isKnown(name))
            out << name;
    }
    return out;
}

// Paints on 68 by 68 real pixels with a ratio of 2, so the drawing code counts in 34 by 34 units
// and the cell stays sharp on dense screens. The current value gets a translucent highlight
// instead of the subtle fill.
QIcon cellIcon(const QPixmap &content, bool current, const QPalette &palette)
{
    QPixmap cell(kCell * 2, kCell * 2);
    cell.setDevicePixelRatio(2);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = current ? palette.color(QPalette::Highlight) : Brand::surfaceSubtle(palette);
    if (current)
        fill.setAlphaF(0.25f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, kCell, kCell), 6, 6);
    // The size must be in the painter's units, not in real pixels: an emoji pixmap of 56 pixels at
    // ratio 2 counts as 28 and so starts at (34 - 28) / 2 = 3.
    const QSizeF s = content.deviceIndependentSize();
    p.drawPixmap(QPointF((kCell - s.width()) / 2, (kCell - s.height()) / 2), content);
    return QIcon(cell);
}

// The box of 28 units is larger than the 20-pixel font, which leaves room for glyphs that are
// wider or taller than the font size.
QPixmap emojiPixmap(const QString &emoji, const QFont &base)
{
    QPixmap pm(28 * 2, 28 * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = base;
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, emoji);
    return pm;
}

} // namespace

IconPickerView::IconPickerView(
    const std::optional<QString> &current, Tab initialTab, OnPick onPick, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("iconPicker"));
    setWindowTitle(L("Choose icon"));
    setFixedSize(380, 460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *title = PlainText::label(L("Choose icon"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);

    m_tabs = new QTabBar(this);
    m_tabs->addTab(L("Symbols"));
    m_tabs->addTab(L("Emojis"));
    m_tabs->addTab(L("Image"));
    m_tabs->setExpanding(true);
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    auto *searchPage = new QWidget(m_pages);
    auto *searchColumn = new QVBoxLayout(searchPage);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    m_query = new QLineEdit(searchPage);
    m_query->setClearButtonEnabled(true);
    m_grid = new QListWidget(searchPage);
    m_grid->setObjectName(QStringLiteral("iconGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    // With equal cells the view need not measure each one, which matters for a long grid.
    m_grid->setUniformItemSizes(true);
    m_grid->setIconSize(QSize(kCell, kCell));
    m_grid->setGridSize(QSize(kCell + 6, kCell + 6));
    m_grid->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the usable width the same, so the columns do not jump when
    // a query shortens the list.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    searchColumn->addWidget(m_query);
    searchColumn->addWidget(m_grid, 1);
    m_pages->addWidget(searchPage);

    auto *imagePage = new QWidget(m_pages);
    auto *imageColumn = new QVBoxLayout(imagePage);
    imageColumn->setContentsMargins(0, 6, 0, 0);
    imageColumn->setSpacing(10);
    auto *upload = new QToolButton(imagePage);
    upload->setObjectName(QStringLiteral("uploadImage"));
    upload->setText(L("Upload image…"));
    upload->setIcon(SymbolIcons::icon(QStringLiteral("photo.badge.plus"), Tones::secondary(palette()), 28));
    upload->setIconSize(QSize(28, 28));
    upload->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    upload->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    upload->setMinimumHeight(110);
    auto *hint = PlainText::label(
        L("PNG, JPG, GIF … The image path is stored and shown everywhere as the icon."), imagePage);
    hint->setWordWrap(true);
    Tones::apply(*hint, Tones::tertiary(palette()));
    imageColumn->addWidget(upload);
    imageColumn->addWidget(hint);
    imageColumn->addStretch(1);
    m_pages->addWidget(imagePage);
    column->addWidget(m_pages, 1);

    auto *bottom = new QHBoxLayout();
    auto *byDefault = new QPushButton(L("Default"), this);
    m_count = PlainText::label(this);
    Tones::apply(*m_count, Tones::secondary(palette()));
    auto *close = new QPushButton(L("Close"), this);
    // Push buttons in a dialog are auto-default, so Enter in the search field could press one of
    // them and end the dialog. Both buttons therefore give that up.
    close->setAutoDefault(false);
    byDefault->setAutoDefault(false);
    bottom->addWidget(byDefault);
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    bottom->addWidget(close);
    column->addLayout(bottom);

    chooseImageFile = [this] { return askForPictureFile(this, L("Use as icon")); };

    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refill(); });
    connect(m_query, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(m_grid, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { pickValue(item->data(kValueRole).toString()); });
    connect(upload, &QToolButton::clicked, this, &IconPickerView::chooseImage);
    connect(byDefault, &QPushButton::clicked, this, &IconPickerView::pickDefault);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    setTab(initialTab);
    refill();
}

void IconPickerView::setTab(Tab t)
{
    m_tabs->setCurrentIndex(int(t));
    // The tab bar signals only a real change of index. Refilling here also covers the tab that is
    // already current, as the first one is during construction.
    refill();
}

IconPickerView::Tab IconPickerView::tab() const
{
    // The enum values match the order in which the constructor adds the tabs, here and in
    // setTab(). Moving a tab means renumbering the enum.
    return Tab(m_tabs->currentIndex());
}

// The refill comes from the field's textChanged signal, so setting the same text again does
// nothing.
void IconPickerView::setQuery(const QString &query)
{
    m_query->setText(query);
}

QString IconPickerView::countText() const
{
    return m_count->text();
}

// Reads the values from the cells themselves, so the list follows the query and is empty on the
// image tab.
QStringList IconPickerView::shownValues() const
{
    QStringList out;
    for (int i = 0; i < m_grid->count(); ++i)
        out << m_grid->item(i)->data(kValueRole).toString();
    return out;
}

// Empty also when the current icon is not among the shown cells: a current emoji gives nothing on
// the symbols tab, nor when the query filters it out.
std::optional<QString> IconPickerView::highlightedValue() const
{
    if (!m_current)
        return std::nullopt;
    return shownValues().contains(*m_current) ? m_current : std::nullopt;
}

void IconPickerView::refill()
{
    const Tab t = tab();
    m_pages->setCurrentIndex(t == image ? 1 : 0);
    // Clearing deletes the old items. It comes before the early return below, so no cells linger
    // behind the image page.
    m_grid->clear();
    if (t == image) {
        m_count->setText(L("Own image"));
        return;
    }
    const QColor ink = palette().color(QPalette::WindowText);
    if (t == symbols) {
        m_query->setPlaceholderText(L("Search… (e.g. calendar, star, folder)"));
        const QStringList names = drawableSymbols(m_query->text());
        for (const QString &name : names) {
            // A comparison with an empty optional is false, so without a current icon no cell is
            // marked. Passing the grid as parent appends the item.
            auto *item = new QListWidgetItem(
                cellIcon(SymbolIcons::pixmap(name, 16, ink, 2.0), name == m_current, palette()), QString(),
                m_grid);
            item->setData(kValueRole, name);
            item->setToolTip(name);
        }
        m_count->setText(Lcount(names.size(), "%lld symbol", "%lld symbols"));
        return;
    }
    m_query->setPlaceholderText(L("Search… (English: house, heart, rocket)"));
    // The recent emojis are read again at each refill, and the query applies to this list as well.
    const auto entries = QuorvelEmojis::filtered(m_query->text(), QuorvelEmojis::recent());
    for (const auto &e : entries) {
        auto *item = new QListWidgetItem(
            cellIcon(emojiPixmap(e.emoji, font()), e.emoji == m_current, palette()), QString(), m_grid);
        item->setData(kValueRole, e.emoji);
        item->setToolTip(e.name);
    }
    m_count->setText(Lcount(entries.size(), "%lld emoji", "%lld emojis"));
}

// The shown tab, not the value, decides whether it is recorded as a recent emoji, so callers must
// be on the tab the value belongs to.
void IconPickerView::pickValue(const QString &value)
{
    if (tab() == emojis)
        QuorvelEmojis::recordRecent(value);
    finish(value);
}

void IconPickerView::pickDefault()
{
    finish(std::nullopt);
}

// An empty chooseImageFile counts as a cancelled dialog. The path is made absolute, so the icon
// does not depend on the working directory.
void IconPickerView::chooseImage()
{
    // A cancelled file dialog leaves the sheet open on this tab.
    if (const auto path = chooseImageFile ? chooseImageFile() : std::nullopt)
        finish(QFileInfo(*path).absoluteFilePath());
}

// The callback runs before the dialog is accepted, so code waiting for the dialog finds the choice
// already delivered. Without a callback the dialog just closes.
void IconPickerView::finish(const std::optional<QString> &value)
{
    if (m_onPick)
        m_onPick(value);
    accept();
}

} // namespace mirvo
