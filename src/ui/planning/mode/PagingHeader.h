#pragma once

#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace mirvo {

// The row at the top of the week and month views: a chevron back, the period's title (a button
// that returns to the current period) and a chevron forward, each with the whole of its area
// taking clicks.
struct PagingHeader
{
    QWidget *bar = nullptr;
    QHBoxLayout *row = nullptr;
    QToolButton *previous = nullptr;
    QToolButton *title = nullptr;
    QToolButton *next = nullptr;

    // The help texts are looked up already.
    static PagingHeader make(
        QWidget *parent, const QString &previousHelp, const QString &titleHelp, const QString &nextHelp);
};

} // namespace mirvo
