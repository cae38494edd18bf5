/*
 * Switches a stack between two pages, a row for an open note and a bare status line, with follow()
 * as the one place that changes the page. The row's buttons are connected once, in the
 * constructor, and read m_note at the moment of the click, so they act on whatever note follow()
 * stored last. Both pages have their own status line, made from the same status port.
 */
#include "ui/notepane/PaneFooter.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/ItemIcons.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/FileReveal.h"
#include "ui/kit/StatusLine.h"
#include "ui/style/FixedFont.h"
#include "ui/style/Tones.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace mirvo {

namespace {

// Works on its own copy, so the caller's font stays as it was: 10 pt at a factor of 0.8 gives 8
// pt. The font must be sized in points, as pointSizeF() is -1 for one sized in pixels.
QFont scaled(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// The button shows no text, so `help` serves as both the tooltip and the name for screen readers.
// The icon takes its colour from the parent's palette at the time of this call.
QToolButton *symbolButton(const char *symbol, const QString &help, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol), Tones::secondary(parent->palette()), 12));
    b->setIconSize(QSize(12, 12));
    b->setToolTip(help);
    b->setAccessibleName(help);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

PaneFooter::PaneFooter(NotePanePorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("paneFooter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_noteRow = new QWidget(m_stack);
    auto *row = new QHBoxLayout(m_noteRow);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);
    m_noteButton = new QToolButton(m_noteRow);
    m_noteButton->setObjectName(QStringLiteral("footerNoteButton"));
    m_noteButton->setAutoRaise(true);
    m_noteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_noteButton->setIconSize(QSize(12, 12));
    m_noteButton->setCursor(Qt::PointingHandCursor);
    m_noteButton->setFont(FixedFont::points(8));
    Tones::apply(*m_noteButton, Tones::secondary(palette()));
    m_rowStatus = new StatusLine(ports.status, true, m_noteRow);
    m_rowStatus->setFont(scaled(font(), 0.8));
    m_copy = symbolButton("doc.on.doc", L("Copy relative path"), m_noteRow);
    m_copy->setObjectName(QStringLiteral("footerCopyPath"));
    m_trash = symbolButton("trash", L("Move note to Trash"), m_noteRow);
    m_trash->setObjectName(QStringLiteral("footerTrash"));
    row->addWidget(m_noteButton, 0);
    // The stretch factors share out the spare width: about ten parts in eleven go to the status
    // line, one to the stretch further down, and none to the note button.
    row->addWidget(m_rowStatus, 10);
    // The copy and trash buttons stay at the right end also while the status line is empty.
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(m_copy);
    row->addWidget(m_trash);
    m_stack->addWidget(m_noteRow);

    m_plainStatus = new StatusLine(ports.status, false, m_stack);
    m_plainStatus->setFont(scaled(font(), 0.9));
    m_plainStatus->setContentsMargins(10, 4, 10, 4);
    m_stack->addWidget(m_plainStatus);

    connect(m_noteButton, &QToolButton::clicked, this, [this] {
        if (m_note)
            FileReveal::reveal(*m_note);
    });
    connect(m_copy, &QToolButton::clicked, this, [this] {
        if (m_note)
            m_ports.files.copyRelativePath(*m_note);
    });
    // Without asking, as the menu's "Move to Trash": the trash keeps the note.
    connect(m_trash, &QToolButton::clicked, this, [this] {
        if (m_note)
            m_ports.archive.trashFile(*m_note);
    });
    // Comes last because follow() needs both pages in the stack; it also gives them their first
    // size policies.
    follow(std::nullopt);
}

void PaneFooter::follow(const std::optional<QString> &note)
{
    m_note = note;
    m_stack->setCurrentWidget(note ? m_noteRow : static_cast<QWidget *>(m_plainStatus));
    // Only the shown page counts for the footer's height.
    m_noteRow->setSizePolicy(QSizePolicy::Ignored, note ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // A stacked layout takes the largest size hint of its pages and counts an Ignored direction as
    // zero. Both pages are Ignored horizontally, so a long path does not ask for a wider footer.
    m_plainStatus->setSizePolicy(QSizePolicy::Ignored, note ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    // The row keeps the previous note's text and icon here, out of sight until the next note
    // overwrites them.
    if (!note)
        return;
    const QString shown = m_ports.vault().relativePath(*note);
    m_noteButton->setText(shown);
    m_noteButton->setIcon(QIcon(ItemIcon::pixmap(
        m_ports.itemIcons.displayIcon(*note), std::nullopt, palette(), font(), 12, devicePixelRatioF())));
    m_noteButton->setToolTip(L("Show in file manager — %@", *note));
}

bool PaneFooter::showsNoteRow() const
{
    return m_stack->currentWidget() == m_noteRow;
}

// Which object this returns depends on the page shown, so ask again after follow() instead of
// keeping the reference.
StatusLine &PaneFooter::statusLine()
{
    return showsNoteRow() ? *m_rowStatus : *m_plainStatus;
}

} // namespace mirvo
