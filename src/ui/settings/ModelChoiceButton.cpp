#include "ui/settings/ModelChoiceButton.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kMarkSize = 16;

} // namespace

ModelChoiceButton::ModelChoiceButton(
    const QString &tag, const QString &title, const QString &subtitle, QWidget *parent)
    : QAbstractButton(parent)
    , m_tag(tag)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    m_mark = new QLabel(this);
    m_mark->setFixedSize(kMarkSize, kMarkSize);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new QLabel(title, this);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setWordWrap(true);
    QFont small = m_subtitle->font();
    small.setPixelSize(11);
    m_subtitle->setFont(small);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // The labels only show; a press anywhere on the row belongs to the button.
    for (QLabel *label : { m_mark, m_title, m_subtitle })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Half strength is the whole sign of a row that cannot be chosen; the greyed text of a
    // disabled widget on top of it would leave the row unreadable.
    for (QLabel *label : { m_title, m_subtitle }) {
        QPalette ink = label->palette();
        const QPalette::ColorRole role = label->foregroundRole();
        ink.setColor(QPalette::Disabled, role, ink.color(QPalette::Active, role));
        label->setPalette(ink);
    }
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setSelectable(true);
    paintMark();
}

QString ModelChoiceButton::title() const
{
    return m_title->text();
}

QString ModelChoiceButton::subtitle() const
{
    return m_subtitle->text();
}

void ModelChoiceButton::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    paintMark();
}

void ModelChoiceButton::setSelectable(bool selectable)
{
    setEnabled(selectable);
    static_cast<QGraphicsOpacityEffect *>(graphicsEffect())->setOpacity(selectable ? 1.0 : 0.5);
}

QSize ModelChoiceButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize ModelChoiceButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int ModelChoiceButton::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void ModelChoiceButton::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void ModelChoiceButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        paintMark();
}

void ModelChoiceButton::paintMark()
{
    const QColor colour = m_chosen ? Brand::blue() : palette().color(QPalette::PlaceholderText);
    m_mark->setPixmap(
        SymbolIcons::pixmap(m_chosen ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
            kMarkSize, colour, devicePixelRatioF()));
}

} // namespace mirvo
