#pragma once

#include "core/i18n/Localization.h"
#include "core/tasks/TaskMeta.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/tasks/TaskMetaChips.h"
#include "ui/tasks/TaskMetaEditor.h"
#include "ui/tasks/TaskMetaPreview.h"

#include <QTest>

#include <memory>
#include <optional>

namespace mirvo::test {

// One task meta editor as the Markdown editor opens it under a chip, on a fixed clock (Wednesday
// 15 July 2026, noon), in English; it records what reaches its two callbacks.
struct TaskMetaEditorRig
{
    std::optional<TaskMeta> applied;
    int applies = 0;
    int closes = 0;
    std::unique_ptr<TaskMetaEditor> editor;
    bool activated = false;

    explicit TaskMetaEditorRig(
        const char *tail, int arrowOffset = 60, const QString &title = QStringLiteral("Angebot"))
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        editor = std::make_unique<TaskMetaEditor>(
            TaskMeta::parse(QString::fromUtf8(tail)), title, arrowOffset,
            [this](const TaskMeta &meta) {
                applied = meta;
                ++applies;
            },
            [this] { ++closes; });
        editor->setClock([] { return QDateTime(QDate(2026, 7, 15), QTime(12, 0)); });
        editor->show();
        editor->activateWindow();
        activated = QTest::qWaitForWindowActive(editor.get());
    }

    TaskMetaChips &chips() const { return *editor->chips(); }
    Chip *chip(TaskMetaChips::Kind kind) const { return chips().chip(kind); }
    // Clicks a chip and gives the content of the popover it opened, as the type expected.
    template<typename Content> Content *open(TaskMetaChips::Kind kind)
    {
        QTest::mouseClick(chip(kind), Qt::LeftButton);
        Popover *popover = chips().popover();
        return popover && popover->isVisible() ? qobject_cast<Content *>(popover->content()) : nullptr;
    }
    bool popoverOpen() const { return chips().popover() && chips().popover()->isVisible(); }
    // The tail the preview shows, which is what Apply writes.
    QString previewText() const { return editor->preview()->markdown(); }
};

} // namespace mirvo::test
