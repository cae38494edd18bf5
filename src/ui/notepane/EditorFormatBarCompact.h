#pragma once

#include <QWidget>

class QMenu;
class QToolButton;

namespace mirvo {

class ActiveEditor;

// The toolbar's four format menus, "Format", "Lists", "Table" and "Insert". Every entry sends one
// editor command key ("h2", "bold", "color:#FF3B30", …) to the live editor, the same keys the
// Format menu, the slash rows and the shortcuts use, and hands the keyboard back to the note. The
// entries are never disabled: without a live editor they simply do nothing.
class EditorFormatBarCompact : public QWidget
{
    Q_OBJECT
public:
    explicit EditorFormatBarCompact(ActiveEditor &activeEditor, QWidget *parent = nullptr);

    // Runs a command key on the live editor, then gives it the keyboard focus.
    void apply(const QString &key);

    // "Format", "Lists", "Table" or "Insert".
    QToolButton *menuButton(const QString &label) const;

    // With its labels when there is room, with the symbols alone when the row is narrow.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QToolButton *addMenu(const char *label, const char *symbol, const char *help);
    void addItem(QMenu *menu, const char *title, const QString &key);
    int widthFor(bool labelled) const;

    ActiveEditor &m_activeEditor;
};

} // namespace mirvo
