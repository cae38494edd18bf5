#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabBar;

namespace mirvo {

// The sheet in which the user chooses an icon for a sidebar item, a vault or a note: a symbol, an
// emoji (recent ones first) or an image file of their own, whose path becomes the icon. The choice
// goes to the callback, "Default" sends no value, "Close" and Escape send nothing.
class IconPickerView : public QDialog
{
    Q_OBJECT
public:
    enum Tab { symbols = 0, emojis = 1, image = 2 };
    using OnPick = std::function<void(const std::optional<QString> &)>;

    IconPickerView(
        const std::optional<QString> &current, Tab initialTab, OnPick onPick, QWidget *parent = nullptr);

    // Runs the file dialog for an own image; tests replace it.
    std::function<std::optional<QString>()> chooseImageFile;

    void setTab(Tab tab);
    Tab tab() const;
    void setQuery(const QString &query);
    QString countText() const;
    // The values the grid of the shown tab offers, in order.
    QStringList shownValues() const;
    // Presses the cell with the value.
    void pickValue(const QString &value);
    void pickDefault();
    void chooseImage();
    // The cell whose value is the current icon.
    std::optional<QString> highlightedValue() const;

private:
    void refill();
    void finish(const std::optional<QString> &value);

    std::optional<QString> m_current;
    OnPick m_onPick;
    QTabBar *m_tabs = nullptr;
    QLineEdit *m_query = nullptr;
    QStackedWidget *m_pages = nullptr;
    QListWidget *m_grid = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace mirvo
