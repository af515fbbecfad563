#include <unistd.h>

#include <cstdio>

#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// Without a windowing system: messages go to the error stream, dialogs and
// menus answer as cancelled, the shell opens nothing.
class CPosixEditorUI : public virtual IAudioPluginEditorUI
{
public:
    void ShowMessage(void*, const char* text, const char* title, EIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    }
    bool ChooseOpenFile(void*, const SEditorFileDialog&, Core::CCharString&) override { return false; }
    bool ChooseSaveFile(void*, const SEditorFileDialog&, Core::CCharString&) override { return false; }
    void TrackMenu(void*, const std::vector<SEditorMenuItem>&) override {}
    bool OpenWithShell(const char*) override { return false; }
    bool FileExists(const char* path) override { return path && *path && access(path, F_OK) == 0; }
};

} // namespace

IAudioPluginEditorUI& GetDefaultEditorUI()
{
    static CPosixEditorUI ui;
    return ui;
}

} // namespace Orvel::Audio::Plugin
