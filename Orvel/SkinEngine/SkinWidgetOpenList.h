#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Orvel/SkinEngine/WidgetOpenCommands.h"

namespace Orvel::SkinEngine
{

// The open list of a SKIN element handler: (key, command) entries in the
// order they were queued, the commands owned. Keys are only compared.
class CSkinWidgetOpenList : public virtual ISkinWidgetOpenList
{
public:
    CSkinWidgetOpenList() = default;
    CSkinWidgetOpenList(const CSkinWidgetOpenList&) = delete;
    CSkinWidgetOpenList& operator=(const CSkinWidgetOpenList&) = delete;
    // Deletes the commands that never ran.
    ~CSkinWidgetOpenList() override;

    void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) override;
    void RemoveOpenCommand(GUI::IChildCreate* key) override;

    // Runs every command in queue order (entries without one are skipped),
    // deleting each right after it ran; the list is empty afterwards.
    // Commands queued while it runs wait for the next run.
    void Run();
    // Deletes every command without running it.
    void Clear();
    size_t GetCount() const { return m_entries.size(); }

private:
    struct SEntry
    {
        GUI::IChildCreate* key;
        std::unique_ptr<Core::ICommand> command;
    };
    std::vector<SEntry> m_entries;
};

} // namespace Orvel::SkinEngine
