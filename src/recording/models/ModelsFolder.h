#pragma once

#include <QString>

namespace mirvo {

// The one folder of all downloaded models, speech, speaker and language alike.
class ModelsFolder
{
public:
    ModelsFolder() = delete;

    // $XDG_DATA_HOME/mirvo/models. Every call creates it when missing; a folder that cannot be made
    // is returned anyway, and the listing or the download that needs it says what went wrong.
    static QString whisperModelsDirectory();
};

} // namespace mirvo
