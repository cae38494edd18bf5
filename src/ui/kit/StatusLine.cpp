#include "ui/kit/StatusLine.h"
#include "ui/style/Tones.h"

#include "core/appstate/StatusModel.h"
#include "ui/style/PlainText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace mirvo {

StatusLine::StatusLine(StatusModel &status, bool withDivider, QWidget *parent)
    : QWidget(parent)
    , m_withDivider(withDivider)
{
    setObjectName(QStringLiteral("statusLine"));
    auto *row = new QHBoxLayout(this);
    m_label = PlainText::label(this);
    m_label->setObjectName(QStringLiteral("statusText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(0);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Tones::apply(*m_label, withDivider ? Tones::tertiary(palette()) : Tones::secondary(palette()));
    if (withDivider) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_divider = new QFrame(this);
        m_divider->setFrameShape(QFrame::VLine);
        m_divider->setFixedHeight(12);
        row->addWidget(m_divider, 0, Qt::AlignVCenter);
    } else {
        row->setContentsMargins(10, 3, 10, 3);
    }
    row->addWidget(m_label, 1);
    connect(&status, &StatusModel::textChanged, this, [this](const QString &text) { setShownText(text); });
    setShownText(status.text());
}

QString StatusLine::shownText() const
{
    return m_text;
}

bool StatusLine::hasDivider() const
{
    return m_divider && !isHidden();
}

void StatusLine::setShownText(const QString &text)
{
    m_text = text;
    // A page of a stacked widget is shown and hidden by its stack alone: the hidden page showing
    // itself would draw over the page that is shown.
    if (!qobject_cast<QStackedWidget *>(parentWidget()))
        setVisible(!text.isEmpty());
    elide();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

void StatusLine::elide()
{
    // One line: the status is a single line whatever an error message carries.
    QString line = m_text;
    line.replace(u'\n', u' ');
    const int width = m_label->width();
    m_label->setText(width > 0 ? m_label->fontMetrics().elidedText(line, Qt::ElideRight, width) : line);
    m_label->setToolTip(PlainText::tip(m_text));
}

} // namespace mirvo
