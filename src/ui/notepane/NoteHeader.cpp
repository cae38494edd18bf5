/*
 * Builds the top of the note pane once and keeps it in step with the note's frontmatter. follow()
 * reads the state, sets what is shown and enabled, and ends in relayout(), which places the
 * children by hand because the emoji row overlaps the banner. relayout() in turn calls
 * followRowControls(), which cuts the row's mask to its controls and tells the banner how much
 * room they take. Changes go the other way: buttons and pickers only call the frontmatter edits,
 * and the header shows the result at the next follow().
 */
#include "ui/notepane/NoteHeader.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultList.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/CoverPickerView.h"
#include "ui/notepane/EmojiButton.h"
#include "ui/notepane/MetaLine.h"
#include "ui/notepane/PropertiesMenu.h"
#include "ui/sidebar/IconPickerView.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace mirvo {

namespace {

QToolButton *quietButton(const char *symbol, const QString &text, const QString &help, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol), Tones::secondary(parent->palette()), 16));
    b->setText(text);
    b->setToolTip(help);
    Tones::apply(*b, Tones::secondary(parent->palette()));
    return b;
}

// The emoji row. It is pulled up over the cover's lower edge, so only its controls take the
// pointer there (the rest of the band belongs to the banner's credit and buttons), and over a
// cover each control lies on a tile of the editor's background, as the emoji does, so that its
// grey text reads on any picture.
class EmojiRow : public QWidget
{
public:
    using QWidget::QWidget;

    // This only repaints. The mask is renewed by followControls(), which the header reaches
    // through relayout() at the end of its follow().
    void setOnCover(bool onCover)
    {
        if (onCover == m_onCover)
            return;
        m_onCover = onCover;
        update();
    }

    // The place of a control with its tile, in the row's coordinates.
    static QRect tileOf(const QWidget &control)
    {
        const auto *emoji = qobject_cast<const EmojiButton *>(&control);
        if (emoji && emoji->onTile())
            return control.geometry();
        // A control of 60 by 20 at (14, 4) gets a tile of 70 by 24 at (9, 2). An emoji that has
        // its own tile is returned above at its plain size.
        return control.geometry().marginsAdded(QMargins(5, 2, 5, 2));
    }

    QList<const QWidget *> controls() const
    {
        QList<const QWidget *> out;
        for (const QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // isHidden() tells whether the control itself was hidden. isVisible() would be false
            // for each of them as long as the window is not on screen, and the mask would then
            // come out empty.
            if (!w->isHidden())
                out.append(w);
        }
        return out;
    }

    // Only the controls and their tiles take the pointer.
    void followControls()
    {
        QRegion region;
        for (const QWidget *w : controls())
            region += tileOf(*w);
        // Without a shown control the region is still a null one, and setting that would take the
        // mask off and let the whole row catch the pointer. One pixel in the corner stands in for
        // "nothing".
        if (!region.isEmpty())
            setMask(region);
        else
            setMask(QRegion(0, 0, 1, 1));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_onCover)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Brand::editorBackground(palette()));
        for (const QWidget *w : controls()) {
            const auto *emoji = qobject_cast<const EmojiButton *>(w);
            // An emoji on its own tile is left out, so no second tile is drawn beneath it.
            if (!emoji || !emoji->onTile())
                painter.drawRoundedRect(QRectF(tileOf(*w)), 8, 8);
        }
    }

private:
    bool m_onCover = false;
};

} // namespace

NoteHeader::NoteHeader(NotePanePorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("noteHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QPalette p = palette();
    p.setColor(QPalette::Window, Brand::editorBackground(p));
    setPalette(p);
    setAutoFillBackground(true);

    m_banner = new CoverBanner(this);
    connect(m_banner, &CoverBanner::changeRequested, this, &NoteHeader::openCoverPicker);
    connect(m_banner, &CoverBanner::removeRequested, this,
        [this] { m_ports.frontmatter.setNoteCover(std::nullopt); });

    m_row = new EmojiRow(this);
    m_row->setObjectName(QStringLiteral("emojiRow"));
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(14, 0, 14, 2);
    row->setSpacing(10);
    m_emoji = new EmojiButton(m_row);
    connect(m_emoji, &EmojiButton::clicked, this, &NoteHeader::openEmojiPicker);
    m_addCover = quietButton("photo", L("Add cover"), L("Cover for this note"), m_row);
    m_addCover->setObjectName(QStringLiteral("addCover"));
    connect(m_addCover, &QToolButton::clicked, this, &NoteHeader::openCoverPicker);
    m_tasksHidden = PlainText::label(m_row);
    m_tasksHidden->setObjectName(QStringLiteral("tasksHidden"));
    m_tasksHidden->setText(L("Tasks hidden"));
    m_tasksHidden->setToolTip(L("This note's checkboxes don't appear in Today and Inbox"));
    Tones::apply(*m_tasksHidden, Tones::secondary(palette()));
    m_tasksSymbol = PlainText::label(m_row);
    m_tasksSymbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("checklist"), 16, Tones::secondary(palette())));
    // The menu belongs to the header: QToolButton::setMenu() below does not take ownership.
    m_properties = new PropertiesMenu(ports.note, ports.frontmatter, ports.taskNoteConversion, this);
    m_propertiesButton = new QToolButton(m_row);
    m_propertiesButton->setObjectName(QStringLiteral("noteProperties"));
    m_propertiesButton->setAutoRaise(true);
    m_propertiesButton->setIcon(
        SymbolIcons::icon(QStringLiteral("ellipsis.circle"), Tones::secondary(palette()), 18));
    m_propertiesButton->setIconSize(QSize(18, 18));
    m_propertiesButton->setPopupMode(QToolButton::InstantPopup);
    m_propertiesButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_propertiesButton->setMenu(m_properties);
    m_propertiesButton->setToolTip(L("Properties of this note"));
    m_propertiesButton->setAccessibleName(L("Properties of this note"));
    row->addWidget(m_emoji, 0, Qt::AlignVCenter);
    row->addWidget(m_addCover, 0, Qt::AlignVCenter);
    row->addWidget(m_tasksSymbol, 0, Qt::AlignVCenter);
    row->addWidget(m_tasksHidden, 0, Qt::AlignVCenter);
    // The stretch parts the row into a left and a right group. followRowControls() relies on that
    // when it sorts the controls by the banner's middle.
    row->addStretch(1);
    row->addWidget(m_propertiesButton, 0, Qt::AlignVCenter);

    m_notice = PlainText::label(this);
    m_notice->setObjectName(QStringLiteral("frontmatterNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(54, 4, 54, 0);
    Tones::apply(*m_notice, Brand::coralInk(palette()));

    m_meta = new MetaLine(ports.vaultList, ports.vaults, ports.index, this);
    // The row covers part of the banner, so it has to be on top for its controls to be seen and
    // clicked there.
    m_row->raise();
    // This reaches the direct children that exist now. A control added to the row after this loop
    // would not be watched, and its moves would leave the mask and the banner's clearance stale.
    for (QWidget *control : m_row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
}

// The row's own layout moves its controls without going through relayout(), for example when a
// label gets wider, so the header watches for it here. The event is only observed and still
// reaches the control.
bool NoteHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->parent() == m_row) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            followRowControls();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Must run after the banner and the row have their geometry, since both are read here.
void NoteHeader::followRowControls()
{
    auto *row = static_cast<EmojiRow *>(m_row);
    row->followControls();
    if (!hasCover())
        return;
    // The banner's credit and buttons start beside the controls at the row's two ends.
    constexpr int gap = 6;
    const QRect banner = m_banner->geometry();
    int left = 0;
    int right = 0;
    for (const QWidget *w : row->controls()) {
        // Tiles are in the row's coordinates and the banner in the header's, so the tile is moved
        // by the row's position before the two are compared.
        const QRect tile = EmojiRow::tileOf(*w).translated(m_row->pos());
        if (tile.top() > banner.bottom())
            continue;
        // QRect::right() is the last pixel inside, hence the + 1. With a banner from x 10 to 389,
        // a tile ending at 49 needs 49 + 1 + 6 - 10 = 46 on the left, and a tile starting at 360
        // needs 389 + 1 - 360 + 6 = 36 on the right. The largest need on each side wins.
        if (tile.center().x() < banner.center().x())
            left = std::max(left, tile.right() + 1 + gap - banner.left());
        else
            right = std::max(right, banner.right() + 1 - tile.left() + gap);
    }
    m_banner->setOverlayClearance(left, right, kOverlap);
}

bool NoteHeader::hasCover() const
{
    return !m_banner->isHidden();
}

// Sets visibility first and lays out last: relayout() and layoutHeight() count a part only if it
// is not hidden, so a part shown or hidden after relayout() would leave the wrong height.
void NoteHeader::follow()
{
    const std::optional<QString> &note = m_ports.note.selectedFile();
    const FrontmatterEdits::Frontmatter &f = m_ports.frontmatter.frontmatter();
    const bool cover = f.cover.has_value();
    m_banner->setVisible(cover);
    if (cover) {
        // A relative cover path is resolved against the vault that holds the note, which need not
        // be the primary one. The primary vault is used only when no note is selected.
        const QString root = note ? m_ports.vaultList.vaultContaining(*note).root() : m_ports.vault().root();
        m_banner->setCover(*f.cover, root, f.credit, f.creditLink);
    }
    m_emoji->setEmoji(f.emoji, cover);
    static_cast<EmojiRow *>(m_row)->setOnCover(cover);
    m_addCover->setVisible(!cover);
    m_tasksHidden->setVisible(!f.tasksEnabled);
    m_tasksSymbol->setVisible(!f.tasksEnabled);
    // A block that cannot be rewritten is shown as it is and said so; nothing here writes it.
    m_notice->setVisible(f.problem.has_value());
    m_notice->setText(f.problem ? L("The note's properties cannot be changed: %@", *f.problem) : QString());
    // Choosing an emoji or a cover needs both a block that can be rewritten and an opened file; a
    // note that is merely selected is not enough. Removing the cover asks only for the former.
    m_emoji->setEnabled(!f.problem && m_ports.note.openedFile());
    m_banner->removeButton().setEnabled(!f.problem);
    m_banner->changeButton().setEnabled(!f.problem && m_ports.note.openedFile());
    m_addCover->setEnabled(!f.problem && m_ports.note.openedFile());
    m_properties->follow();
    // This may hide the meta line, so it has to come before relayout().
    m_meta->follow(note);
    relayout();
}

void NoteHeader::openCoverPicker()
{
    // A picker that was just closed lingers until its deletion: only one that is up counts.
    if (m_coverPicker && m_coverPicker->isVisible())
        return;
    FrontmatterEdits &edits = m_ports.frontmatter;
    // Held in a QPointer, which turns null by itself once the closed picker is deleted. The
    // callback holds the edits object directly and does not go through this header.
    m_coverPicker = new CoverPickerView(
        edits.noteCover(), edits.unsplashAccessKey(),
        [&edits](const CoverChoice &choice) {
            switch (choice.kind) {
            case CoverChoice::Kind::color:
                // The same prefix by which NoteCover::kindOf() recognises a preset; the two have
                // to stay alike.
                edits.setNoteCover(QStringLiteral("color:") + choice.value);
                break;
            case CoverChoice::Kind::localImage:
                edits.setNoteCover(choice.value);
                break;
            case CoverChoice::Kind::unsplash:
                // The cover shows once the picture has arrived beside the note.
                edits.setNoteCoverUnsplash(choice.photo);
                break;
            case CoverChoice::Kind::remove:
                edits.setNoteCover(std::nullopt);
                break;
            }
        },
        window());
    m_coverPicker->setAttribute(Qt::WA_DeleteOnClose);
    m_coverPicker->open();
}

void NoteHeader::openEmojiPicker()
{
    if (m_picker)
        return;
    const std::optional<QString> current = m_ports.frontmatter.frontmatter().emoji;
    m_picker = new IconPickerView(
        current, IconPickerView::emojis,
        [this](const std::optional<QString> &value) { m_ports.frontmatter.setNoteEmoji(value); }, window());
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->open();
}

// Adds up the same parts in the same order as relayout(), without moving anything. The two must be
// changed together, or the header gets a height its children do not fit.
int NoteHeader::layoutHeight(int width) const
{
    int y = hasCover() ? kCoverInset + CoverBanner::kHeight - kOverlap : 8;
    y += m_row->sizeHint().height();
    if (!m_notice->isHidden())
        y += m_notice->heightForWidth(width);
    if (!m_meta->isHidden())
        y += m_meta->sizeHint().height();
    return y;
}

QSize NoteHeader::sizeHint() const
{
    // The notice wraps, so the height depends on the width. Below 400 the hint is worked out for
    // 400, which also covers the time before the first real resize.
    return QSize(400, layoutHeight(std::max(width(), 400)));
}

void NoteHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NoteHeader::relayout()
{
    const int w = width();
    int y = 8;
    if (hasCover()) {
        m_banner->setGeometry(kCoverInset, kCoverInset, w - 2 * kCoverInset, CoverBanner::kHeight);
        y = kCoverInset + CoverBanner::kHeight - kOverlap;
    }
    const int rowHeight = m_row->sizeHint().height();
    m_row->setGeometry(0, y, w, rowHeight);
    y += rowHeight;
    if (!m_notice->isHidden()) {
        const int h = m_notice->heightForWidth(w);
        m_notice->setGeometry(0, y, w, h);
        y += h;
    }
    if (!m_meta->isHidden())
        m_meta->setGeometry(0, y, w, m_meta->sizeHint().height());
    followRowControls();
    // The vertical size policy is fixed, so the height comes from sizeHint() and the parent's
    // layout has to be told to ask again. Doing it only on a difference keeps the resize that
    // follows from starting another round.
    if (height() != layoutHeight(w))
        updateGeometry();
}

} // namespace mirvo
