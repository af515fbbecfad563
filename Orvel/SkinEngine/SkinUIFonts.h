#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

// The font files that skins load as private fonts of the process. Every
// skin that loads a file takes one reference; the file is added to the
// process's private fonts by the first reference and removed by the last, so
// one editor unloading its skin never takes away a font that another open
// editor still uses.

namespace Orvel::SkinEngine
{

class CPrivateFontRegistry
{
public:
    // Adds a font file privately and gives the number of fonts it added (0:
    // none); removes it again.
    typedef std::function<int(const char* path)> TAddFunction;
    typedef std::function<void(const char* path)> TRemoveFunction;

    CPrivateFontRegistry(TAddFunction add, TRemoveFunction remove);
    CPrivateFontRegistry(const CPrivateFontRegistry&) = delete;
    CPrivateFontRegistry& operator=(const CPrivateFontRegistry&) = delete;
    // Removes what is still held.
    ~CPrivateFontRegistry();

    // The process's registry (the platform's private fonts; none outside
    // Windows, where every add gives 0).
    static CPrivateFontRegistry& Instance();

    // Takes a reference on the file: the first one adds it. Gives the number
    // of fonts the file holds (0 when adding failed; no reference is taken
    // then). Paths are compared without regard to case and separator kind.
    // A path holding '|' is refused (0) without asking the platform, which
    // would read it as a list of several files.
    int Acquire(const char* path);
    // Gives a reference back; the last one removes the file, under the text
    // it was added with. A path without reference is ignored.
    void Release(const char* path);

    // The references held on the file.
    int GetReferenceCount(const char* path) const;

private:
    struct SEntry
    {
        int references = 0;
        int fonts = 0;
        // The text the file was added with; removal uses the same.
        std::string path;
    };
    static std::string KeyOf(const char* path);

    TAddFunction m_add;
    TRemoveFunction m_remove;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, SEntry> m_entries;
};

// The process registry's Acquire and Release.
int AcquirePrivateFont(const char* path);
void ReleasePrivateFont(const char* path);

} // namespace Orvel::SkinEngine
