#pragma once

#include <QWidget>

namespace mirvo {

class LanguageModelClient;
class LanguageModelLog;
class LlamaModelStore;
struct SettingsWorkingCopy;

// The local language model's settings at the top of the "Lab" pane: the switch, the model rows
// with their downloads, the helper's state, the last failure and a trial run. The switch and the
// model choice edit the settings window's copy (`lmEnabled`, `lmModel`); downloads and deletions
// act at once.
class LanguageModelSections : public QWidget
{
    Q_OBJECT
public:
    LanguageModelSections(SettingsWorkingCopy &copy, LanguageModelClient &runtime, LlamaModelStore &store,
        LanguageModelLog &log, QWidget *parent = nullptr);
};

} // namespace mirvo
