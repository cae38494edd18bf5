/*
 * Lays out one candidate as title, facts and note button, filled once in the constructor, so
 * another candidate needs another card. The note button only emits openNote(), which does not name
 * the task: the receiver has to know which task the card stands for. The rounded background is
 * painted beneath the child widgets.
 */
#include "ui/tasks/cleanup/TaskCleanupCard.h"

#include "core/i18n/Localization.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"
#include "ui/tasks/PriorityLook.h"
#include "ui/tasks/cleanup/CleanupLabels.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mirvo {

namespace {
constexpr int kCallout = 13;
constexpr int kBody = 14;
} // namespace

TaskCleanupCard::TaskCleanupCard(const CleanupCandidate &candidate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("card"));
    const VaultTask &task = candidate.task;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    m_title = cleanupText(task.displayTitle(), kBody, palette().color(QPalette::WindowText), this, true);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    column->addWidget(m_title);

    auto *facts = new QHBoxLayout;
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setSpacing(10);
    m_reason = symbolLabel(
        candidate.reason, QStringLiteral("clock.badge.exclamationmark"), Brand::coral(), kCallout, this);
    m_reason->setObjectName(QStringLiteral("cardReason"));
    facts->addWidget(m_reason);
    // A task without a priority gets no label at all and m_priority stays null, so callers of
    // priority() have to check it.
    if (task.priority != TaskPriority::none) {
        const PriorityLook look = PriorityLook::of(task.priority);
        // A look can come without a symbol; symbolLabel() is then given an empty name.
        m_priority
            = symbolLabel(look.text, look.symbol.value_or(QString()), look.symbolColor, kCallout, this);
        m_priority->setObjectName(QStringLiteral("cardPriority"));
        facts->addWidget(m_priority);
    }
    facts->addStretch(1);
    column->addLayout(facts);

    // completeBaseName() drops the folder and only the last suffix, so work/plan.v2.md is shown as
    // plan.v2.
    m_note = new QuietButton(
        QFileInfo(task.file).completeBaseName(), QStringLiteral("doc.text"), [this] { emit openNote(); },
        this);
    m_note->setObjectName(QStringLiteral("cardNote"));
    m_note->setColor(Tones::secondary(palette()));
    m_note->setToolTip(L("Open the note at this line — ends the review"));
    column->addWidget(m_note);
}

void TaskCleanupCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded shape is filled, which leaves the parent's background visible at the
    // corners.
    QPainterPath surface;
    surface.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(surface, Brand::surfaceSubtle(palette()));
}

} // namespace mirvo
