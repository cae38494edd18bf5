/*
 * Builds the card once and then only shows, hides and relabels it from what the update check
 * offers. The buttons change nothing here: they call the checker, whose availableChanged signal
 * leads back to refresh(), and that hides the card once the offer is gone.
 */
#include "ui/support/UpdateBanner.h"

#include "core/i18n/Localization.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/SidebarCard.h"
#include "ui/support/UpdateCheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The release notes' address when it is a web page; anything else is not offered.
std::optional<QUrl> notesLink(const UpdateCheck &updates)
{
    if (!updates.available() || !updates.available()->notes)
        return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of repairing it, so such notes
    // count as missing.
    const QUrl url(*updates.available()->notes, QUrl::StrictMode);
    return platform::LinkOpener::isWebPage(url) ? std::optional<QUrl>(url) : std::nullopt;
}

} // namespace

// Keeps a reference to the checker, which therefore has to outlive the banner.
UpdateBanner::UpdateBanner(UpdateCheck &updates, QWidget *parent)
    : QFrame(parent)
    , m_updates(updates)
{
    setObjectName(QStringLiteral("updateBanner"));
    QVBoxLayout *outer = SidebarCard::layout(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_symbol = PlainText::label(this);
    m_title = SidebarCard::title(this, "updateTitle");
    m_title->setWordWrap(true);
    titleRow->addWidget(m_symbol, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    outer->addLayout(titleRow);

    m_notes = new QPushButton(L("What's new"), this);
    m_notes->setObjectName(QStringLiteral("updateNotes"));
    m_notes->setFlat(true);
    m_notes->setCursor(Qt::PointingHandCursor);
    m_notes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_notes->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0; font-size: 12pt;"
                       " text-align: left; }")
            .arg(Brand::blue().name()));
    outer->addWidget(m_notes, 0, Qt::AlignLeft);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_later = new QuietButton(
        L("Later"), QStringLiteral("clock"), [this] { m_updates.skip(); }, this);
    m_later->setObjectName(QStringLiteral("updateLater"));
    m_download = new QPushButton(L("Download"), this);
    m_download->setObjectName(QStringLiteral("updateDownload"));
    m_download->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_download->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 5px; padding: 3px 10px; }")
                                  .arg(Brand::blue().name()));
    buttons->addWidget(m_later);
    buttons->addWidget(m_download);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(m_notes, &QPushButton::clicked, this, &UpdateBanner::openNotes);
    connect(m_download, &QPushButton::clicked, this, [this] { m_updates.openDownload(); });
    connect(&m_updates, &UpdateCheck::availableChanged, this, &UpdateBanner::refresh);
    // The signal tells only of changes, so an offer made before the banner existed shows up
    // through this first call.
    refresh();
}

void UpdateBanner::refresh()
{
    const auto &entry = m_updates.available();
    // Without an offer the old texts stay in the hidden labels; they are set anew before the next
    // offer is seen.
    setVisible(entry.has_value());
    if (!entry)
        return;
    // Drawn at each refresh for the pixel ratio the banner has at that moment.
    m_symbol->setPixmap(SymbolIcons::pixmap(
        QStringLiteral("arrow.down.circle.fill"), 16, Brand::blue(), devicePixelRatioF()));
    m_title->setText(L("Mirvo %@ is here", entry->version));
    m_notes->setVisible(notesLink(m_updates).has_value());
}

void UpdateBanner::openNotes()
{
    // Asks the checker again instead of keeping the address from refresh(), so the link belongs to
    // the offer standing at the click.
    if (const std::optional<QUrl> url = notesLink(m_updates))
        platform::LinkOpener::open(*url);
}

void UpdateBanner::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The hairline colour is taken from the palette at each paint, so a changed palette shows with
    // the next one.
    SidebarCard::paint(this, Brand::hairline(palette()));
}

} // namespace mirvo
