// The settings window's copy of the recording, transcription and language-model keys: what each
// stored value shows as, and what an edit is written back as, a default always as an absent key.
#include "core/config/SettingsWorkingCopy.h"
#include "core/config/Config.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

using mirvo::Config;
using mirvo::SettingsWorkingCopy;
using Json = nlohmann::json;

namespace {

struct KeyCase
{
    const char *name;
    const char *key;
    Json stored; // null: the key is absent
    void (*edit)(SettingsWorkingCopy &); // none: saved as loaded
    Json saved; // null: the key is left out
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

Json fileWith(const KeyCase &c)
{
    Json file = { { "vaultPath", "/home/al/Notes" }, { "targetCalendarName", "Mirvo" },
        { "defaultDurationMinutes", 30 }, { "developerMenu", true } };
    if (!c.stored.is_null())
        file[c.key] = c.stored;
    return file;
}

class WorkingCopyKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(WorkingCopyKeys, LoadsEditsAndWritesBackTheKey)
{
    const KeyCase &c = GetParam();
    QString error;
    const std::optional<Config> config
        = Config::decode(QByteArray::fromStdString(fileWith(c).dump()), &error);
    ASSERT_TRUE(config) << error.toStdString();
    SettingsWorkingCopy copy = SettingsWorkingCopy::load(*config);
    if (c.edit)
        c.edit(copy);
    const Json written = Json::parse(copy.applied(*config).encode().toStdString());
    if (c.saved.is_null())
        EXPECT_FALSE(written.contains(c.key)) << written.dump();
    else
        EXPECT_EQ(written.value(c.key, Json()), c.saved) << written.dump();
    // Whatever the copy does not hold stays as it was.
    EXPECT_EQ(written.value("developerMenu", Json()), Json(true));
    EXPECT_EQ(written.value("vaultPath", Json()), Json("/home/al/Notes"));
}

const KeyCase keyCases[] = {
    { "LanguageAbsentStaysAbsent", "transcriptionLanguage", nullptr, nullptr, nullptr },
    { "LanguageEnglishKept", "transcriptionLanguage", "en", nullptr, "en" },
    { "LanguageGermanIsTheDefault", "transcriptionLanguage", "en",
        [](SettingsWorkingCopy &c) { c.trLanguage = "de"; }, nullptr },
    { "LanguageAuto", "transcriptionLanguage", nullptr, [](SettingsWorkingCopy &c) { c.trLanguage = "auto"; },
        "auto" },
    { "ModelChosen", "transcriptionModel", nullptr,
        [](SettingsWorkingCopy &c) { c.trModel = "ggml-large-v3-turbo.bin"; }, "ggml-large-v3-turbo.bin" },
    { "ModelAutomatic", "transcriptionModel", "ggml-own.bin",
        [](SettingsWorkingCopy &c) { c.trModel.clear(); }, nullptr },
    { "KeepAudioOff", "transcriptionKeepAudio", nullptr,
        [](SettingsWorkingCopy &c) { c.trKeepAudio = false; }, false },
    { "KeepAudioOnAgain", "transcriptionKeepAudio", false,
        [](SettingsWorkingCopy &c) { c.trKeepAudio = true; }, nullptr },
    { "KeepAudioStoredTrueIsWrittenAbsent", "transcriptionKeepAudio", true, nullptr, nullptr },
    { "SystemAudioOff", "recordSystemAudio", nullptr, [](SettingsWorkingCopy &c) { c.trSystemAudio = false; },
        false },
    { "SystemAudioStoredOffKept", "recordSystemAudio", false, nullptr, false },
    { "InputDeviceChosen", "recordInputDevice", nullptr,
        [](SettingsWorkingCopy &c) { c.trInputDevice = "alsa_input.usb-mic"; }, "alsa_input.usb-mic" },
    { "InputDeviceSystemDefault", "recordInputDevice", "alsa_input.usb-mic",
        [](SettingsWorkingCopy &c) { c.trInputDevice.clear(); }, nullptr },
    { "PlayerChosen", "mediaPlayerBundleID", nullptr,
        [](SettingsWorkingCopy &c) { c.trPlayer = "org.gnome.Totem.desktop"; }, "org.gnome.Totem.desktop" },
    { "PlayerAskEveryTime", "mediaPlayerBundleID", "mpv.desktop",
        [](SettingsWorkingCopy &c) { c.trPlayer.clear(); }, nullptr },
    { "PromptTrimmed", "transcriptionPrompt", nullptr,
        [](SettingsWorkingCopy &c) { c.trPrompt = " \n Quorvel, Ada Brandt\nKPI \t\n"; },
        "Quorvel, Ada Brandt\nKPI" },
    { "PromptOfBlanksIsAbsent", "transcriptionPrompt", "Quorvel",
        [](SettingsWorkingCopy &c) { c.trPrompt = "  \n\t \n "; }, nullptr },
    { "DiarizationOff", "diarizationEnabled", nullptr, [](SettingsWorkingCopy &c) { c.trDiarize = false; },
        false },
    { "DiarizationOnAgainRemovesTheKey", "diarizationEnabled", false,
        [](SettingsWorkingCopy &c) { c.trDiarize = true; }, nullptr },
    { "LanguageModelOn", "localModelEnabled", nullptr, [](SettingsWorkingCopy &c) { c.lmEnabled = true; },
        true },
    { "LanguageModelOffIsAbsent", "localModelEnabled", true,
        [](SettingsWorkingCopy &c) { c.lmEnabled = false; }, nullptr },
    { "LanguageModelStoredFalseIsWrittenAbsent", "localModelEnabled", false, nullptr, nullptr },
    { "LanguageModelFileChosen", "localModelFile", nullptr,
        [](SettingsWorkingCopy &c) { c.lmModel = "Qwen_Qwen3-1.7B-Q4_K_M.gguf"; },
        "Qwen_Qwen3-1.7B-Q4_K_M.gguf" },
    { "LanguageModelFileCleared", "localModelFile", "own.gguf",
        [](SettingsWorkingCopy &c) { c.lmModel.clear(); }, nullptr },
};

INSTANTIATE_TEST_SUITE_P(Keys, WorkingCopyKeys, ::testing::ValuesIn(keyCases),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WorkingCopy, LoadsTheDefaultsOfAnEmptyConfiguration)
{
    const SettingsWorkingCopy copy = SettingsWorkingCopy::load(Config {});
    EXPECT_EQ(copy, SettingsWorkingCopy {});
    EXPECT_EQ(copy.trLanguage, "de");
    EXPECT_TRUE(copy.trKeepAudio);
    EXPECT_TRUE(copy.trSystemAudio);
    EXPECT_TRUE(copy.trDiarize);
    EXPECT_FALSE(copy.lmEnabled);
    // Nothing edited, nothing written: the defaults stay absent keys.
    EXPECT_EQ(copy.applied(Config {}), Config {});
}

} // namespace
