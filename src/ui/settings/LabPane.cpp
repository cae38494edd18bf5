#include "ui/settings/LabPane.h"

#include "core/appstate/AppState.h"
#include "core/config/SettingsWorkingCopy.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/language/LocalLanguageModel.h"
#include "recording/models/LlamaModelStore.h"
#include "ui/settings/LanguageModelSections.h"
#include "ui/settings/SettingsForm.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

LabPane::LabPane(SettingsWorkingCopy &copy, AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_state(state)
{
    const SettingsForm::Column column = SettingsForm::paneColumn(this);
    column.scroll->setObjectName(QStringLiteral("labPane"));
    column.layout->addWidget(new LanguageModelSections(copy, LocalLanguageModel::shared(),
        LlamaModelStore::shared(), LanguageModelLog::shared(), column.content));
    column.layout->addStretch(1);
}

} // namespace mirvo
