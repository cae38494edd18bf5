#include "ui/planning/EventLocationPopover.h"

#include "core/appstate/BlockEdits.h"
#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/style/Brand.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Spaces and tabs only: a line break the user put in stays.
QString trimmedBlanks(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

EventLocationPopover::EventLocationPopover(
    BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_edits(edits)
    , m_event(event)
    , m_fields(fields)
{
    m_fields.draftLocation = m_fields.location;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    m_field = new QLineEdit(m_fields.draftLocation, this);
    m_field->setPlaceholderText(L("Location"));
    m_field->setFixedWidth(260);
    connect(m_field, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_fields.draftLocation = text; });
    column->addWidget(m_field);

    // Return in the field submits it through the row's Return key.
    m_buttons = new ApplyCancelRow(
        [this] {
            applyLocation();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    if (!m_fields.location.isEmpty()) {
        m_remove = new QPushButton(L("Remove"), m_buttons);
        m_remove->setFlat(true);
        QPalette p = m_remove->palette();
        p.setColor(QPalette::ButtonText, Brand::coralInk(palette()));
        m_remove->setPalette(p);
        connect(m_remove, &QPushButton::clicked, this, [this] {
            m_fields.draftLocation.clear();
            applyLocation();
            emit closeRequested();
        });
        m_buttons->addLeading(m_remove);
    }
    column->addWidget(m_buttons);
}

void EventLocationPopover::applyLocation()
{
    BlockEdits &edits = m_edits;
    if (!edits.isEditable(m_event))
        return;
    const QString value = trimmedBlanks(m_fields.draftLocation);
    // The next edit in this preview starts from what was saved: a split series is a new one.
    if (auto saved = edits.setEventLocation(m_event, value))
        m_event = std::move(*saved);
    // The preview shows the new text even when the store did not take it; the status says so.
    m_fields.location = value;
    emit fieldsChanged();
}

} // namespace mirvo
