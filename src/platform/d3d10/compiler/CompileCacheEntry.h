// One entry of the compile cache (CompileCache.h) and its file: what was compiled, what it included
// and what came out, written whole under a checksum.
// Does not: decide whether an entry answers a compile (CompileCache.cpp does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace D3D10GL
{

struct CompileKey
{
    std::string buildId;
    std::string fileName;
    std::string entryPoint;
    std::string profile;
    std::uint32_t flags = 0;
    std::vector<std::pair<std::string, std::string>> defines; // name, value, in the caller's order
    std::string source;

    bool operator==(const CompileKey&) const = default;
};

struct IncludedFile
{
    std::uint32_t type = 0;
    std::int32_t parent = -1; // index of the including file in the list, -1 for the main source
    std::string name;
    std::string bytes;
};

struct CompileCacheEntry
{
    CompileKey key;
    std::vector<IncludedFile> includes; // in the order the compiler opened them
    std::string code;
    std::string messages; // warnings, or empty
};

// The name of the slot a key's entry lives in: the same for every source, build, include and macro
// value of one file name, entry point, profile, flags and set of macro names.
std::string SlotName(const CompileKey& key);

std::string SerializeEntry(const CompileCacheEntry& entry);
// Nothing for bytes that are not a whole, undamaged entry.
std::optional<CompileCacheEntry> ParseEntry(const std::string& bytes);

// Nothing when the file is missing, unreadable or not an entry.
std::optional<CompileCacheEntry> ReadEntryFile(const std::string& path);
// Writes a temporary file beside `path` and renames it into place; false (and nothing left behind)
// when the folder cannot be made or written.
bool WriteEntryFile(const std::string& path, const CompileCacheEntry& entry);

} // namespace D3D10GL
