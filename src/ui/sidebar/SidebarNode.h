#pragma once

#include "core/appstate/SidebarSelection.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace mirvo {

// One row of the sidebar model, with what it shows and the rows below it.
struct SidebarNode
{
    enum class Role { root, section, quiet, vault, folder, note, group, tag };

    Role role = Role::root;
    QString id; // section: its untranslated title; vault id; item path; tag-group key; tag
    QString title;
    QString symbol; // the icon value; empty for none
    std::optional<QColor> tint; // none: the palette's secondary text colour
    std::optional<SidebarSelection> selection;
    QString tip;
    QString count; // the second column of a tag row
    bool listed = true; // false for a vault or folder whose listing has not been read yet
    // What the view lays over the row: the grip of the hovered row, the tint of a drop target.
    QVariant grip;
    QVariant gripTip;
    QVariant background;

    SidebarNode *parent = nullptr;
    std::vector<std::unique_ptr<SidebarNode>> children;

    // The row among its parent's children; the last answer is tried first.
    int row() const
    {
        if (!parent)
            return 0;
        const auto &siblings = parent->children;
        if (m_rowHint < int(siblings.size()) && siblings[size_t(m_rowHint)].get() == this)
            return m_rowHint;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == this) {
                m_rowHint = int(i);
                return m_rowHint;
            }
        }
        return -1;
    }

    SidebarNode *insert(int at, std::unique_ptr<SidebarNode> child)
    {
        child->parent = this;
        child->m_rowHint = at;
        return children.insert(children.begin() + at, std::move(child))->get();
    }

private:
    mutable int m_rowHint = 0;
};

} // namespace mirvo
