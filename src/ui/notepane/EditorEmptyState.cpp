/*
 * Builds a centred column of symbol, title, hint and button, then keeps the last two in step with
 * the list of vaults. The constructor lays out the fixed parts once and ends with followVaults,
 * which runs again on each vaultsChanged signal. The button does no work of its own: its click
 * goes straight to the OpenNote passed in.
 */
#include "ui/notepane/EditorEmptyState.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

EditorEmptyState::EditorEmptyState(OpenNote &note, VaultRuntimes &vaults, QWidget *parent)
    : QWidget(parent)
    , m_vaults(vaults)
{
    setObjectName(QStringLiteral("editorEmptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    // This stretch and the equal one below the button share the spare height, which centres the
    // column vertically.
    layout->addStretch(1);

    auto *symbol = PlainText::label(this);
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("doc.text"), 32, Tones::tertiary(palette())));
    symbol->setAlignment(Qt::AlignCenter);
    auto *title = PlainText::label(L("No note open"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    // Relative to the label's own font, so a 10 point font gives a 13 point title.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    title->setFont(font);
    Tones::apply(*title, Tones::secondary(palette()));
    // Created without text; followVaults fills it before the constructor returns.
    m_hint = PlainText::label(this);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    Tones::apply(*m_hint, Tones::tertiary(palette()));
    m_newNote = new QPushButton(L("New note"), this);
    m_newNote->setObjectName(QStringLiteral("emptyStateNewNote"));
    m_newNote->setIcon(SymbolIcons::icon(QStringLiteral("plus"), Brand::blue()));

    layout->addWidget(symbol);
    layout->addWidget(title);
    layout->addWidget(m_hint);
    layout->addWidget(m_newNote, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The same command as the menu's and the sidebar's "New note": it asks for the name and
    // where the note goes.
    connect(m_newNote, &QPushButton::clicked, &note, &OpenNote::requestNewNote);
    connect(&m_vaults, &VaultRuntimes::vaultsChanged, this, &EditorEmptyState::followVaults);
    // The signal reports later changes only, so the first state has to be set here.
    followVaults();
}

void EditorEmptyState::followVaults()
{
    const bool noVault = m_vaults.list().isEmpty();
    m_hint->setText(noVault ? L("Choose the folder with your notes in the sidebar")
                            : L("Select a note in the file tree"));
    m_newNote->setVisible(!noVault);
}

} // namespace mirvo
