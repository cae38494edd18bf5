/*
 * Builds a strip of two chevron buttons around a title button and returns pointers to its parts.
 * The widgets are children of bar, and bar of the given parent, so the returned struct owns
 * nothing and can be copied. The caller sets the title's text, connects the clicks and may add to
 * the row.
 */
#include "ui/planning/mode/PagingHeader.h"

#include "ui/icons/SymbolIcons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace mirvo {

namespace {

QToolButton *chevron(QWidget *parent, const QString &symbol, const QString &help)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setIcon(SymbolIcons::icon(symbol, parent->palette().color(QPalette::WindowText), 13));
    button->setIconSize(QSize(13, 13));
    button->setToolTip(help);
    // The button has no text, so the help also serves as its name for screen readers.
    button->setAccessibleName(help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PagingHeader PagingHeader::make(
    QWidget *parent, const QString &previousHelp, const QString &titleHelp, const QString &nextHelp)
{
    PagingHeader h;
    h.bar = new QWidget(parent);
    h.row = new QHBoxLayout(h.bar);
    h.row->setContentsMargins(2, 1, 2, 1);
    h.row->setSpacing(0);
    h.previous = chevron(h.bar, QStringLiteral("chevron.left"), previousHelp);
    h.title = new QToolButton(h.bar);
    h.title->setAutoRaise(true);
    h.title->setFixedHeight(28);
    h.title->setToolTip(titleHelp);
    h.title->setCursor(Qt::PointingHandCursor);
    h.title->setStyleSheet(QStringLiteral("QToolButton { padding: 0 8px; }"));
    QFont f = h.title->font();
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    h.title->setFont(f);
    h.next = chevron(h.bar, QStringLiteral("chevron.right"), nextHelp);
    h.row->addWidget(h.previous);
    h.row->addWidget(h.title);
    h.row->addWidget(h.next);
    // Takes the spare width and so keeps the three buttons together at the left; whatever a caller
    // adds comes after it.
    h.row->addStretch(1);
    return h;
}

} // namespace mirvo
