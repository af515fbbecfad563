/*
 * Exercises CModuleInfo and the free system helpers against the real file system, environment and
 * loaded modules, with no fakes in between. Tests that write files of their own work below a
 * CScratchFolder, whose constructor only chooses a path; a test that writes a file there must
 * first create the folder, usually with CreateFolder itself. Where relative paths matter, a
 * CCurrentFolder is laid over the scratch folder and has to be destroyed before it. The
 * environment variable test is built only off Windows, and the font and document tests differ by
 * platform.
 */
#include "Orvel/System/ModuleInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orvel::System;

namespace
{

// Accepts both separators on every platform, so "C:\\bin/tool.exe" gives "tool.exe". A path
// without a separator comes back whole, and one that ends in a separator gives an empty string.
std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A fresh folder under the temporary folder, removed afterwards.
class CScratchFolder
{
public:
    // Leaves the folder missing on purpose: the CreateFolder tests need a root that does not exist
    // yet.
    CScratchFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // Two live objects never share an address, so their folders differ within one process. A
        // later object or another run can still arrive at the same name, which is why leftovers
        // are removed next.
        m_path = base / ("orvel-system-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(m_path, error);
    }
    ~CScratchFolder()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor;
        // whatever could not be removed stays behind.
        std::filesystem::remove_all(m_path, error);
    }
    // An empty argument gives the root itself. It is handled apart because appending an empty path
    // would add a trailing separator. Otherwise "a/b" becomes "a\\b" on Windows and stays as it is
    // elsewhere.
    std::string Path(const std::string& relative = "") const
    {
        std::filesystem::path path = m_path;
        if (!relative.empty())
        {
            path /= std::filesystem::path(relative).make_preferred();
        }
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

} // namespace

TEST(ModuleInfo, NullHandleNamesTheExecutable)
{
    CModuleInfo module(nullptr);
    EXPECT_NE(module.GetHandle(), nullptr);
    const std::string path = module.GetFileName();
    ASSERT_FALSE(path.empty());
    // Searches for the name instead of comparing it whole, so a platform's extension such as
    // ".exe" does not matter.
    EXPECT_NE(FileNameOf(path).find("OrvelSystem_tests"), std::string::npos) << path;
    EXPECT_TRUE(FileExists(path.c_str()));
}

TEST(ModuleInfo, OwnModuleIsTheModuleHoldingTheFramework)
{
    // The framework is linked into this test executable: both name the same file.
    CModuleInfo own;
    CModuleInfo executable(nullptr);
    EXPECT_NE(own.GetHandle(), nullptr);
    EXPECT_EQ(own.GetHandle(), executable.GetHandle());
    EXPECT_STREQ(own.GetFileName(), executable.GetFileName());
}

TEST(ModuleInfo, UnknownHandleGivesAnEmptyFileNameNeverNull)
{
    // A heap block supplies an address that is not null, and so does not select the executable,
    // yet belongs to no loaded module.
    auto notAModule = std::make_unique<char[]>(64);
    CModuleInfo module(notAModule.get());
    ASSERT_NE(module.GetFileName(), nullptr);
    EXPECT_STREQ(module.GetFileName(), "");
}

TEST(SystemHelpers, CreateFolderMakesMissingParentsAndAcceptsExistingFolders)
{
    CScratchFolder scratch;
    // Not even the scratch root exists here, so one call has to make four levels: the root, a, b
    // and c.
    const std::string deep = scratch.Path("a/b/c");
    EXPECT_FALSE(FileExists(deep.c_str()));
    EXPECT_TRUE(CreateFolder(deep.c_str()));
    EXPECT_TRUE(FileExists(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CreateFolder(deep.c_str())); // already there
    EXPECT_TRUE(CreateFolder(scratch.Path("a").c_str()));
}

TEST(SystemHelpers, CreateFolderFailsOnAFileAndOnNothing)
{
    CScratchFolder scratch;
    ASSERT_TRUE(CreateFolder(scratch.Path().c_str()));
    const std::string file = scratch.Path("plain.txt");
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the checks that follow.
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(CreateFolder(file.c_str()));
    // Here the obstacle is a parent: plain.txt is a regular file, so nothing can be created below
    // it.
    EXPECT_FALSE(CreateFolder(scratch.Path("plain.txt/below").c_str()));
    EXPECT_FALSE(CreateFolder(""));
    EXPECT_FALSE(CreateFolder(nullptr));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(scratch.Path("missing").c_str()));
}

namespace
{

// Makes a folder the current folder for its lifetime.
class CCurrentFolder
{
public:
    // The old folder is read in the initializer, before the body changes it. The folder passed in
    // must exist, since this overload of current_path throws on failure.
    explicit CCurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolder()
    {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
    }

private:
    std::filesystem::path m_previous;
};

} // namespace

TEST(SystemHelpers, CreateFolderAcceptsSlashesAndRelativePaths)
{
    CScratchFolder scratch;
    ASSERT_TRUE(CreateFolder(scratch.Path().c_str()));

    // On Windows the temporary path brings backslashes with it; replacing them all leaves a path
    // that uses forward slashes only.
    std::string slashed = scratch.Path() + "/s1/s2";
    for (char& character : slashed)
    {
        if (character == '\\')
        {
            character = '/';
        }
    }
    EXPECT_TRUE(CreateFolder(slashed.c_str())) << slashed;
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("s1/s2")));

    // Declared after scratch so that it is destroyed first: the process has to leave the folder
    // before it is removed, as Windows does not delete a current folder.
    CCurrentFolder current(scratch.Path());
    struct Case
    {
        const char* path;
        const char* created; // relative to the scratch folder
    };
    // The order matters for the last case, which relies on the first one having made r1. The
    // others cover mixed separators, a leading ".\\", a trailing separator and "..", where
    // r7\..\r8 must end up as r8 directly below the scratch folder.
    const Case cases[] = {
        {"r1\\r2", "r1/r2"},  {"r3/r4", "r3/r4"}, {".\\r5/r6\\", "r5/r6"},
        {"r7\\..\\r8", "r8"}, {"r1", "r1"}, // already there
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(CreateFolder(c.path));
        EXPECT_TRUE(FileExists(c.path));
        EXPECT_TRUE(std::filesystem::is_directory(scratch.Path(c.created)));
    }
}

TEST(SystemHelpers, BackslashesSeparateFolders)
{
    CScratchFolder scratch;
    const std::string path = scratch.Path() + "\\x\\y";
    EXPECT_TRUE(CreateFolder(path.c_str()));
    EXPECT_TRUE(FileExists(path.c_str()));
    // Looking for x/y proves two nested folders, not a single one with backslashes in its name,
    // which some file systems would allow.
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("x/y")));
}

TEST(SystemHelpers, UserAppDataFolderExists)
{
    // The helper takes the pointer by reference and hands over an array that the caller releases
    // with delete[].
    char* folder = nullptr;
    const int status = GetUserAppDataFolder(folder);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_GT(std::strlen(folder), 0u);
    // Strictly less, because the terminating null needs a place within the length too.
    EXPECT_LT(std::strlen(folder), static_cast<size_t>(UserAppDataFolderLength));
    EXPECT_TRUE(FileExists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    delete[] folder;
}

#ifndef _WIN32

TEST(SystemHelpers, UserAppDataFolderFollowsTheConfigurationFolder)
{
    CScratchFolder scratch;
    const std::string configuration = scratch.Path("config");
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied at once: the pointer from getenv may become invalid when setenv changes the variable.
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", configuration.c_str(), 1);
    char* folder = nullptr;
    EXPECT_EQ(GetUserAppDataFolder(folder), 0);
    EXPECT_EQ(std::string(folder), configuration);
    EXPECT_TRUE(std::filesystem::is_directory(configuration)); // created when missing
    delete[] folder;

    // A relative setting is ignored: the home folder's .config is used.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    const std::string home = scratch.Path("home");
    const char* previousHome = std::getenv("HOME");
    const std::string savedHome = previousHome ? previousHome : "";
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(GetUserAppDataFolder(folder), 0);
    EXPECT_EQ(std::string(folder), home + "/.config");
    delete[] folder;

    // Too long for the buffer: failure with an empty text.
    setenv("XDG_CONFIG_HOME", ("/" + std::string(300, 'x')).c_str(), 1);
    EXPECT_NE(GetUserAppDataFolder(folder), 0);
    // A buffer is handed over on failure as well, so it is deleted here like the others.
    EXPECT_STREQ(folder, "");
    delete[] folder;

    // The pointers are only tested for null here, which tells a variable that was unset from one
    // that was set but empty; the values come from the saved copies.
    if (previousHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(SystemHelpers, FontsAndShellAreNotOfferedHere)
{
    EXPECT_FALSE(RegisterPrivateFont("/nonexistent/font.ttf"));
    EXPECT_FALSE(OpenDocument("/nonexistent/manual.pdf"));
}

#else

TEST(SystemHelpers, MissingFontAndDocumentFail)
{
    EXPECT_FALSE(RegisterPrivateFont("C:\\nonexistent\\font.ttf"));
    EXPECT_FALSE(RegisterPrivateFont(nullptr));
    EXPECT_FALSE(OpenDocument(nullptr));
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_FALSE(OpenDocument("C:\\nonexistent\\manual.pdf"));

    // A file that is not a font adds no font.
    CScratchFolder scratch;
    ASSERT_TRUE(CreateFolder(scratch.Path().c_str()));
    const std::string file = scratch.Path("not-a-font.ttf");
    std::ofstream(file, std::ios::binary) << "plain text, no font tables";
    EXPECT_FALSE(RegisterPrivateFont(file.c_str()));
}

TEST(SystemHelpers, PrivateFontRegistersAFontFile)
{
    // A TrueType file of the system, or (under wine) of the host, reached through
    // the drive that maps its root folder.
    std::vector<std::filesystem::path> candidates;
    if (const char* windows = std::getenv("WINDIR"))
    {
        for (const char* name : {"arial.ttf", "tahoma.ttf", "cour.ttf"})
        {
            candidates.push_back(std::filesystem::path(windows) / "Fonts" / name);
        }
    }
    candidates.push_back("Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationSans-Regular.ttf");
    candidates.push_back("Z:\\usr\\share\\wine\\fonts\\tahoma.ttf");
    std::string font;
    std::error_code error;
    for (const auto& candidate : candidates)
    {
        // With the error_code overload a missing drive or folder just counts as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, error))
        {
            font = candidate.string();
            break;
        }
    }
    // Having no font on the machine says nothing about the helper, so the test is skipped, not
    // failed.
    if (font.empty())
    {
        GTEST_SKIP() << "no TrueType font file available";
    }
    RecordProperty("font", font);
    EXPECT_TRUE(RegisterPrivateFont(font.c_str())) << font;
}

#endif

namespace
{

// A file that cannot be opened reads as an empty string, so a comparison with expected content
// fails without an exception. Binary mode keeps line endings untouched.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces existing content, and the file is closed on return, so it can be moved straight away.
void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(SystemHelpers, MoveFileReplacingReplacesAnExistingFileOrChangesNothing)
{
    CScratchFolder scratch;
    ASSERT_TRUE(CreateFolder(scratch.Path().c_str()));
    const std::string source = scratch.Path("new.txt");
    const std::string target = scratch.Path("settings.txt");
    WriteWhole(source, "new content");
    WriteWhole(target, "old");

    EXPECT_TRUE(MoveFileReplacing(source.c_str(), target.c_str()));
    EXPECT_EQ("new content", ReadWhole(target));
    EXPECT_FALSE(FileExists(source.c_str()));

    // A missing source leaves the target alone.
    EXPECT_FALSE(MoveFileReplacing(source.c_str(), target.c_str()));
    EXPECT_EQ("new content", ReadWhole(target));

    // A target that does not exist yet is simply the moved file.
    const std::string fresh = scratch.Path("fresh.txt");
    WriteWhole(source, "first");
    EXPECT_TRUE(MoveFileReplacing(source.c_str(), fresh.c_str()));
    EXPECT_EQ("first", ReadWhole(fresh));

    EXPECT_FALSE(MoveFileReplacing(nullptr, target.c_str()));
    // The source exists this time, so the empty target alone must cause the failure, and the
    // source has to survive it.
    EXPECT_FALSE(MoveFileReplacing(fresh.c_str(), ""));
    EXPECT_EQ("first", ReadWhole(fresh));
}
