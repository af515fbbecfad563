#pragma once

// What the plug-in editor's tests put in place of the user: an editor UI
// that records every message and answers the file dialogs from a list, the
// skin parse report recorded the same way, and a connections record with
// global settings over paths in a temporary folder. Header-only.

#include <filesystem>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/SkinEngine/ParseReport.h"

namespace EditorTestUI
{

// Records "<title>: <text>" for every message; the open dialog answers from
// 'answers' (an empty entry or no entry cancels) and is recorded as
// "choose <title>".
class CRecordingUI : public Orvel::Audio::Plugin::IAudioPluginEditorUI
{
public:
    void ShowMessage(void*, const char* text, const char* title, EIcon) override
    {
        events.push_back(std::string(title) + ": " + text);
    }
    bool ChooseOpenFile(void*, const Orvel::Audio::Plugin::SEditorFileDialog& dialog,
                        Orvel::Core::CCharString& path) override
    {
        events.push_back(std::string("choose ") + dialog.title);
        if (answers.empty())
            return false;
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        if (answer.empty())
            return false;
        path.Assign(answer.c_str());
        return true;
    }
    bool ChooseSaveFile(void*, const Orvel::Audio::Plugin::SEditorFileDialog&,
                        Orvel::Core::CCharString&) override
    {
        return false;
    }
    void TrackMenu(void*, const std::vector<Orvel::Audio::Plugin::SEditorMenuItem>&) override {}
    bool OpenWithShell(const char*) override { return false; }
    bool FileExists(const char* path) override
    {
        std::error_code error;
        return path != nullptr && std::filesystem::exists(path, error);
    }

    std::vector<std::string> answers;
    std::vector<std::string> events;
};

// The parse report boxes of the whole process, recorded while an object lives.
class CReportRecorder
{
public:
    CReportRecorder() : previous(Orvel::SkinEngine::SetSkinParseReportPresenter(&Record)) { Boxes().clear(); }
    ~CReportRecorder() { Orvel::SkinEngine::SetSkinParseReportPresenter(previous); }
    CReportRecorder(const CReportRecorder&) = delete;
    CReportRecorder& operator=(const CReportRecorder&) = delete;

    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> boxes;
        return boxes;
    }

private:
    static void Record(Orvel::GUI::NativeWindowHandle, const char* text, const char* title,
                       Orvel::GUI::EMessageBoxIcon)
    {
        Boxes().push_back(std::string(title) + ": " + text);
    }
    Orvel::SkinEngine::SkinParseReportPresenter previous;
};

class CPaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CPaths(const std::string& globalSettings, const std::string& defaultSkin)
    {
        globalSettingsFile.Assign(globalSettings.c_str());
        defaultSkinFile.Assign(defaultSkin.c_str());
    }
};

// Global settings (file "global.pref" in 'folder') whose factory default skin
// is 'defaultSkin', and connections that hold them.
struct CSettingsConnections
{
    CSettingsConnections(const std::string& folder, const std::string& defaultSkin, const char* dataFolder)
        : paths((std::filesystem::path(folder) / "global.pref").string(), defaultSkin),
          settings(&paths, dataFolder)
    {
        connections.defaultSettings = &settings;
        connections.dataPath = &paths;
    }

    CPaths paths;
    Orvel::Audio::Plugin::CAudioPluginDefaultSettings settings;
    Orvel::Audio::Plugin::CGUIConnections connections;
};

} // namespace EditorTestUI
