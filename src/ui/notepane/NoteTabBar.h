#pragma once

#include "ui/notepane/NotePanePorts.h"
#include "ui/notepane/NoteTabPlan.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QMenu;
class QToolButton;

namespace mirvo {

// The strip of tabs above the note, one per open note. A click opens the note, the close button,
// a middle click or the context menu close it, dragging a tab along the strip moves it in the
// tab order. What does not fit goes into the overflow menu at the right end; the selected note's
// tab always stays in sight. The bar owns no data: the tabs and the selection are the open
// note's, and every change goes through it. A tab whose file is gone says so, and closing it
// changes nothing on disk.
class NoteTabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 30;
    static constexpr int kOuterTop = 8;
    static constexpr int kOuterBottom = 2;
    static constexpr int kOuterSide = 10;

    explicit NoteTabBar(NotePanePorts ports, QWidget *parent = nullptr);

    // Two or more tabs, or exactly one while no browse scope is listed.
    static bool shows(qsizetype tabCount, bool browsing);
    // The last path component without its extension.
    static QString title(const QString &file);

    OpenNote &note() const { return m_ports.note; }
    bool isActive(const QString &file) const;
    const NoteTabPlan &plan() const { return m_plan; }
    // Widget coordinates of a shown tab and of its close button; empty when the tab is not shown.
    QRect tabRect(const QString &file) const;
    QRect closeRect(const QString &file) const;
    bool closeButtonShown(const QString &file) const;
    const std::optional<QString> &hovered() const { return m_hovered; }
    QToolButton *overflowButton() const { return m_overflow; }
    QMenu *overflowMenu() const { return m_overflowMenu; }
    // The tooltip of a tab: its place in the primary vault, or that its file is gone.
    QString toolTipFor(const QString &file) const;
    // Looked up afresh at every paint: the file may go at any time, and a few tabs cost a few
    // look-ups.
    static bool isMissing(const QString &file);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void refresh();
    void relayout();
    void followVisibility();
    void rebuildOverflowMenu();
    void setHovered(const std::optional<QString> &file);
    QRect barRect() const;
    // The shown tab under a point, as an index into the plan's shown tabs; -1 for none.
    int tabAt(const QPoint &pos) const;
    // Where a dragged tab would land: an index into the plan's shown tabs.
    int dropSlot(const QPoint &pos) const;
    void paintTab(QPainter &p, int index) const;

    NotePanePorts m_ports;
    NoteTabPlan m_plan;
    QList<QRect> m_tabRects;
    std::optional<QString> m_hovered;
    std::optional<QString> m_pressed;
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_dropSlot = -1;
    QToolButton *m_overflow = nullptr;
    QMenu *m_overflowMenu = nullptr;
};

} // namespace mirvo
