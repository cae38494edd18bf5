#pragma once

#include <QWidget>

class QToolButton;

namespace mirvo {

class Navigation;
class SidebarPrompts;

// The bar at the foot of the sidebar list: "New note" and a new-folder button, whose tooltips say
// where the new item will go (the chosen folder, else the main folder of the primary vault).
class NewItemBar : public QWidget
{
    Q_OBJECT
public:
    NewItemBar(Navigation &navigation, SidebarPrompts &prompts, QWidget *parent = nullptr);

    QToolButton &newNoteButton() { return *m_note; }

private:
    void refreshHelp();

    Navigation &m_navigation;
    SidebarPrompts &m_prompts;
    QToolButton *m_note = nullptr;
    QToolButton *m_folder = nullptr;
};

} // namespace mirvo
