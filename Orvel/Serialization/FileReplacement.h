#pragma once

#include <string_view>

namespace Orvel::Serialization
{

// Puts content (bytes, written as they stand) in the place of the file at path
// so that the file is at every moment either the old one or the new one whole.
// The bytes go into a new file beside the target, under a name that no other
// file has (created exclusively), which then replaces the target. A symbolic
// link is followed to the file it names, which is replaced; the link stays.
// An existing target keeps its permission bits. A target that is not a plain
// file, or that has no write permission (read-only), is refused. False, with
// the target and every other file as they were, when anything fails. The path
// is handed to the C library as it is, like to fopen.
bool ReplaceFileContent(const char* path, std::string_view content);

} // namespace Orvel::Serialization
