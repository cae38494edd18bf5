/*
 * Builds the dialog that asks which player should open a recording, and reads the answer back. The
 * constructor keeps a copy of the player list and fills the combo box from the same list in the
 * same order, so a position in the box is also a position in the copy. chosen() rests on that
 * match alone. The buttons only end the dialog as accepted or rejected; the caller reads the pick
 * and the check box afterwards.
 */
#include "ui/recording/MediaPlayerQuestion.h"

#include "core/i18n/Localization.h"
#include "ui/style/PlainText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// An entry's icon is a theme name, or (rarely) a file of its own.
QIcon iconOf(const platform::MediaApps::App &player)
{
    if (QDir::isAbsolutePath(player.icon))
        return QIcon(player.icon);
    // A theme lookup gives a null icon for a name the theme lacks; the generic multimedia icon
    // then takes its place.
    const QIcon themed = QIcon::fromTheme(player.icon);
    return themed.isNull() ? QIcon::fromTheme(QStringLiteral("applications-multimedia")) : themed;
}

} // namespace

MediaPlayerQuestion::MediaPlayerQuestion(const QList<platform::MediaApps::App> &players, QWidget *parent)
    : QDialog(parent)
    , m_list(players)
{
    setWindowTitle(L("Play recording with …"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(16);
    auto *symbol = PlainText::label(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto *message = PlainText::label(L("Play recording with …"), this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    column->addWidget(message);
    auto *warning
        = PlainText::label(L("Some players add the file to their library — if that library is synchronised "
                             "to a cloud, the recording would leave this computer."),
            this);
    warning->setWordWrap(true);
    // A word-wrapped label can shrink to a narrow, tall column, so the minimum width keeps the
    // lines readable.
    warning->setMinimumWidth(320);
    column->addWidget(warning);

    m_players = new QComboBox(this);
    m_players->setFixedSize(260, 26);
    m_players->setIconSize(QSize(16, 16));
    // Sorting or skipping entries here would break the index that chosen() uses on m_list.
    for (const platform::MediaApps::App &player : players)
        m_players->addItem(iconOf(player), player.name);
    column->addWidget(m_players, 0, Qt::AlignLeft);
    m_alwaysUse = new QCheckBox(L("Always use this app"), this);
    column->addWidget(m_alwaysUse);

    auto *buttons = new QDialogButtonBox(this);
    m_play = buttons->addButton(L("Play"), QDialogButtonBox::AcceptRole);
    m_play->setDefault(true);
    m_cancel = buttons->addButton(L("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addSpacing(8);
    column->addWidget(buttons);
}

platform::MediaApps::App MediaPlayerQuestion::chosen() const
{
    // With no players the index is -1, and value() then returns a default-constructed App instead
    // of reading outside the list.
    return m_list.value(m_players->currentIndex());
}

} // namespace mirvo
