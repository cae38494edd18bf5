/*
 * Lays out two tool buttons whose clicks go straight to SidebarPrompts, which also supplies their
 * tooltips. Navigation serves only as the signal that the browse scope has changed, upon which
 * both tooltips are fetched again. The bar keeps references to both objects and owns neither.
 */
#include "ui/sidebar/NewItemBar.h"

#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/sidebar/SidebarPrompts.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace mirvo {

NewItemBar::NewItemBar(Navigation &navigation, SidebarPrompts &prompts, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("newItemBar"));
    // A child widget does not paint its own background by default; without this the tint set below
    // would not show.
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, Brand::surfaceSubtle(palette()));
    setPalette(bar);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_note = new QToolButton(this);
    m_note->setObjectName(QStringLiteral("newNoteButton"));
    m_note->setAutoRaise(true);
    m_note->setText(L("New note"));
    m_note->setIcon(SymbolIcons::icon(QStringLiteral("square.and.pencil"), Brand::blue()));
    m_note->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont medium = m_note->font();
    medium.setWeight(QFont::Medium);
    m_note->setFont(medium);
    // The icon's blue does not reach the text, which takes its colour from the button's palette.
    QPalette blue = m_note->palette();
    blue.setColor(QPalette::ButtonText, Brand::blue());
    m_note->setPalette(blue);
    m_folder = new QToolButton(this);
    m_folder->setObjectName(QStringLiteral("newFolderButton"));
    m_folder->setAutoRaise(true);
    m_folder->setIcon(SymbolIcons::icon(QStringLiteral("folder.badge.plus"), Tones::secondary(palette())));
    // The button has an icon but no text, so assistive tools need a name from here.
    m_folder->setAccessibleName(L("New folder"));
    row->addWidget(m_note);
    // The stretch takes the spare width and pushes the buttons to opposite ends.
    row->addStretch(1);
    row->addWidget(m_folder);
    connect(m_note, &QToolButton::clicked, &m_prompts, &SidebarPrompts::newNote);
    connect(m_folder, &QToolButton::clicked, &m_prompts, &SidebarPrompts::newFolder);
    connect(&m_navigation, &Navigation::browseScopeChanged, this, &NewItemBar::refreshHelp);
    // No signal has come yet, so the first tooltips are set by hand.
    refreshHelp();
}

void NewItemBar::refreshHelp()
{
    m_note->setToolTip(m_prompts.newNoteHelp());
    m_folder->setToolTip(m_prompts.newFolderHelp());
}

} // namespace mirvo
