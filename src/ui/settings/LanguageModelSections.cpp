#include "ui/settings/LanguageModelSections.h"

namespace mirvo {

// The rows come with the language model's client.
LanguageModelSections::LanguageModelSections(
    SettingsWorkingCopy &, LanguageModelClient &, LlamaModelStore &, LanguageModelLog &, QWidget *parent)
    : QWidget(parent)
{ }

} // namespace mirvo
