/*
 * Centres a symbol above a one-line title, with equal stretches above and below taking up the
 * spare height. The owner sets the line through setTitle(); the symbol is drawn once, in the
 * constructor.
 */
#include "ui/tasks/overview/OverviewEmptyState.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

OverviewEmptyState::OverviewEmptyState(QWidget *parent)
    : QWidget(parent)
    , m_title(PlainText::label(this))
{
    setObjectName(QStringLiteral("overviewEmptyState"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    auto *symbol = PlainText::label(this);
    // Rendered at the screen's pixel ratio, so its 40 logical pixels stay sharp on a dense
    // display.
    symbol->setPixmap(SymbolIcons::pixmap(
        QStringLiteral("checklist"), 40, Tones::secondary(palette()), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    QFont big = m_title->font();
    big.setPixelSize(17);
    big.setWeight(QFont::DemiBold);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addStretch(1);
}

void OverviewEmptyState::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString OverviewEmptyState::title() const
{
    return m_title->text();
}

} // namespace mirvo
