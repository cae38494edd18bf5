#include "ui/notepane/NoteHeader.h"

#include "core/appstate/AppState.h"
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

#include <QHBoxLayout>
#include <QLabel>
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

} // namespace

NoteHeader::NoteHeader(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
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
        [this] { m_state.frontmatter().setNoteCover(std::nullopt); });

    m_row = new QWidget(this);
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
    m_properties = new PropertiesMenu(state, this);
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
    row->addStretch(1);
    row->addWidget(m_propertiesButton, 0, Qt::AlignVCenter);

    m_notice = PlainText::label(this);
    m_notice->setObjectName(QStringLiteral("frontmatterNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(54, 4, 54, 0);
    Tones::apply(*m_notice, Brand::coralInk(palette()));

    m_meta = new MetaLine(state, this);
    m_row->raise();
}

bool NoteHeader::hasCover() const
{
    return !m_banner->isHidden();
}

void NoteHeader::follow()
{
    const std::optional<QString> &note = m_state.note().selectedFile();
    const FrontmatterEdits::Frontmatter &f = m_state.frontmatter().frontmatter();
    const bool cover = f.cover.has_value();
    m_banner->setVisible(cover);
    if (cover) {
        const QString root
            = note ? m_state.vaultList().vaultContaining(*note).root() : m_state.vault().root();
        m_banner->setCover(*f.cover, root, f.credit, f.creditLink);
    }
    m_emoji->setEmoji(f.emoji, cover);
    m_addCover->setVisible(!cover);
    m_tasksHidden->setVisible(!f.tasksEnabled);
    m_tasksSymbol->setVisible(!f.tasksEnabled);
    // A block that cannot be rewritten is shown as it is and said so; nothing here writes it.
    m_notice->setVisible(f.problem.has_value());
    m_notice->setText(f.problem ? L("The note's properties cannot be changed: %@", *f.problem) : QString());
    m_emoji->setEnabled(!f.problem && m_state.note().openedFile());
    m_banner->removeButton().setEnabled(!f.problem);
    m_banner->changeButton().setEnabled(!f.problem && m_state.note().openedFile());
    m_addCover->setEnabled(!f.problem && m_state.note().openedFile());
    m_properties->follow();
    m_meta->follow(note);
    relayout();
}

void NoteHeader::openCoverPicker()
{
    // A picker that was just closed lingers until its deletion: only one that is up counts.
    if (m_coverPicker && m_coverPicker->isVisible())
        return;
    FrontmatterEdits &edits = m_state.frontmatter();
    m_coverPicker = new CoverPickerView(
        edits.noteCover(), edits.unsplashAccessKey(),
        [&edits](const CoverChoice &choice) {
            switch (choice.kind) {
            case CoverChoice::Kind::color:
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
    const std::optional<QString> current = m_state.frontmatter().frontmatter().emoji;
    m_picker = new IconPickerView(
        current, IconPickerView::emojis,
        [this](const std::optional<QString> &value) { m_state.frontmatter().setNoteEmoji(value); }, window());
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->open();
}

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
    if (height() != layoutHeight(w))
        updateGeometry();
}

} // namespace mirvo
