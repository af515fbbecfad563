#include "Orvel/Serialization/FileReplacement.h"

#include "Orvel/System/ModuleInfo.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Orvel::Serialization
{

namespace
{

#ifdef _WIN32
constexpr int BinaryFlag = O_BINARY;
#else
constexpr int BinaryFlag = 0;
#endif

// Links followed at most before a path counts as a loop.
constexpr int MaxLinks = 40;
// Names tried for a new file before giving up.
constexpr int MaxNameAttempts = 100;

// The file that path names, through symbolic links; empty when a link cannot
// be read or they loop.
std::string FollowLinks(const char* path)
{
    std::string current(path);
#ifndef _WIN32
    for (int i = 0; i < MaxLinks; ++i)
    {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> buffer(4096);
        const ssize_t n = readlink(current.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
            return std::string();
        std::string target(buffer.data(), static_cast<size_t>(n));
        if (target[0] != '/')
        {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return std::string();
#else
    return current;
#endif
}

// 16 hexadecimal digits, different at every call of the process and between
// processes.
std::string UniqueSuffix()
{
    static std::atomic<uint64_t> counter{0};
    static const uint64_t seed = []
    {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ uint64_t(device());
    }();
    // splitmix64 of the seed plus the call number.
    uint64_t x = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(x));
    return text;
}

// Creates a new file beside target, open for writing; -1 when none could be
// created.
int CreateNewFile(const std::string& target, int permissions, std::string& name)
{
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt)
    {
        name = target + "." + UniqueSuffix() + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | BinaryFlag, permissions);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty())
    {
        const unsigned chunk =
            content.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(content.size());
        const auto n = write(fd, content.data(), chunk);
        if (n <= 0)
            return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}

// Replaces target with source (both in one folder); false when it could not,
// with target as it was.
bool Replace(const std::string& source, const std::string& target, bool targetExists)
{
#ifdef _WIN32
    // The system's replacing move keeps a file under the target's name at
    // every moment.
    if (System::MoveFileReplacing(source.c_str(), target.c_str()))
        return true;
#else
    // POSIX rename replaces the target in one step.
    if (std::rename(source.c_str(), target.c_str()) == 0)
        return true;
#endif
    if (!targetExists)
        return false;
    // Where no replacing move is offered, the old file steps aside under a
    // new name until the new one is in place, and comes back when that fails.
    std::string backup;
    const int fd = CreateNewFile(target, S_IREAD | S_IWRITE, backup);
    if (fd < 0)
        return false;
    close(fd);
    std::remove(backup.c_str());
    if (std::rename(target.c_str(), backup.c_str()) != 0)
        return false;
    if (std::rename(source.c_str(), target.c_str()) != 0)
    {
        std::rename(backup.c_str(), target.c_str());
        return false;
    }
    std::remove(backup.c_str());
    return true;
}

} // namespace

bool ReplaceFileContent(const char* path, std::string_view content)
{
    if (!path || !*path)
        return false;
    const std::string target = FollowLinks(path);
    if (target.empty())
        return false;

    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    int permissions = 0666; // less the process's mask, as for any new file
    if (exists)
    {
        if (!S_ISREG(info.st_mode))
            return false;
#ifdef _WIN32
        if ((info.st_mode & S_IWRITE) == 0)
            return false;
#else
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target.c_str(), W_OK) != 0)
            return false;
#endif
        permissions = S_IREAD | S_IWRITE;
    }

    std::string temporary;
    const int fd = CreateNewFile(target, permissions, temporary);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, content);
#ifndef _WIN32
    if (exists)
        ok = fchmod(fd, info.st_mode & 07777) == 0 && ok;
#endif
    ok = close(fd) == 0 && ok;
    if (!ok || !Replace(temporary, target, exists))
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Orvel::Serialization
