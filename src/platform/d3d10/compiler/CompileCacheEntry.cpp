// The entry file: a magic word and format version, the fields in order (numbers as 32-bit values in
// this machine's order, text as a 32-bit length and its bytes), then a 64-bit FNV-1a checksum of
// everything before it. The cache is this machine's own, so its byte order is too.
#include "CompileCacheEntry.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace D3D10GL
{

namespace
{

// Every entry starts with these four bytes, and ParseEntry rejects a file without them.
constexpr char kMagic[4] = {'S', 'M', 'S', 'C'};
// An entry written in any other version fails to parse and is compiled again.
constexpr std::uint32_t kFormatVersion = 1;
// Far beyond any shader; a bigger count is damage, not something to allocate.
constexpr std::uint32_t kMaxCount = 1u << 16;

// The defaults are FNV-1a's standard 64-bit offset basis and prime; the hash parameter lets a hash
// carry on over further bytes.
std::uint64_t Fnv1a(const char* bytes, std::size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return hash;
}

class Writer
{
public:
    // Four bytes in this machine's byte order.
    void Number(std::uint32_t value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Text(const std::string& text)
    {
        // A length prefix, then the bytes with no terminator. On a little-endian machine "ab"
        // becomes 02 00 00 00 'a' 'b'.
        Number(static_cast<std::uint32_t>(text.size()));
        bytes += text;
    }
    std::string bytes;
};

class Reader
{
public:
    Reader(const char* at, std::size_t size) : at(at), left(size) {}

    bool Number(std::uint32_t* value) { return Take(value, sizeof *value); }
    bool Number(std::int32_t* value) { return Take(value, sizeof *value); }
    bool Text(std::string* text)
    {
        std::uint32_t size = 0;
        // A length longer than the bytes left fails before anything is copied.
        if (!Number(&size) || size > left)
            return false;
        text->assign(at, size);
        at += size;
        left -= size;
        return true;
    }
    // Count caps a count at kMaxCount, so a damaged count cannot trigger a huge resize.
    bool Count(std::uint32_t* count) { return Number(count) && *count <= kMaxCount; }
    bool AtEnd() const { return left == 0; }

private:
    bool Take(void* value, std::size_t size)
    {
        if (size > left)
            return false;
        std::memcpy(value, at, size);
        at += size;
        left -= size;
        return true;
    }

    const char* at;
    std::size_t left;
};

void WriteKey(Writer& w, const CompileKey& key)
{
    w.Text(key.buildId);
    w.Text(key.fileName);
    w.Text(key.entryPoint);
    w.Text(key.profile);
    w.Number(key.flags);
    w.Number(static_cast<std::uint32_t>(key.defines.size()));
    for (const auto& [name, value] : key.defines)
    {
        w.Text(name);
        w.Text(value);
    }
    w.Text(key.source);
}

bool ReadKey(Reader& r, CompileKey* key)
{
    std::uint32_t defines = 0;
    if (!r.Text(&key->buildId) || !r.Text(&key->fileName) || !r.Text(&key->entryPoint) ||
        !r.Text(&key->profile) || !r.Number(&key->flags) || !r.Count(&defines))
        return false;
    key->defines.resize(defines);
    // Names and values are read in pairs, in the order WriteKey wrote them.
    for (auto& [name, value] : key->defines)
        if (!r.Text(&name) || !r.Text(&value))
            return false;
    return r.Text(&key->source);
}

bool ReadIncludes(Reader& r, std::vector<IncludedFile>* includes)
{
    std::uint32_t count = 0;
    if (!r.Count(&count))
        return false;
    includes->resize(count);
    for (IncludedFile& file : *includes)
        if (!r.Number(&file.type) || !r.Number(&file.parent) || !r.Text(&file.name) || !r.Text(&file.bytes))
            return false;
    return true;
}

// Unique among the writers of this machine: two threads or two runs filling one slot at once each
// write a file of their own, and the later rename wins with a whole entry.
std::string TemporaryName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    // The time, a hash of the thread id and a process-wide counter together keep names apart
    // across threads, across runs and across calls from one thread.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    return path + ".tmp-" + std::to_string(now) + "-" + std::to_string(thread) + "-" +
           std::to_string(counter++);
}

} // namespace

std::string SlotName(const CompileKey& key)
{
    Writer w;
    // Only the file name, entry point, profile, flags and macro names go in. Source, macro values
    // and build id are left out, so edits and rebuilds land in the same slot and replace its
    // entry.
    w.Text(key.fileName);
    w.Text(key.entryPoint);
    w.Text(key.profile);
    w.Number(key.flags);
    for (const auto& define : key.defines)
        w.Text(define.first);
    char name[17];
    // 16 hex digits and the NUL fill the 17 chars exactly.
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(w.bytes.data(), w.bytes.size())));
    return name;
}

std::string SerializeEntry(const CompileCacheEntry& entry)
{
    Writer w;
    w.bytes.append(kMagic, sizeof kMagic);
    w.Number(kFormatVersion);
    WriteKey(w, entry.key);
    w.Number(static_cast<std::uint32_t>(entry.includes.size()));
    for (const IncludedFile& file : entry.includes)
    {
        w.Number(file.type);
        // A parent of -1 is written as 0xFFFFFFFF and read back through the int32_t overload as
        // -1.
        w.Number(static_cast<std::uint32_t>(file.parent));
        w.Text(file.name);
        w.Text(file.bytes);
    }
    w.Text(entry.code);
    w.Text(entry.messages);
    // The checksum covers every byte from the magic word through the messages.
    const std::uint64_t checksum = Fnv1a(w.bytes.data(), w.bytes.size());
    w.bytes.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    return std::move(w.bytes);
}

std::optional<CompileCacheEntry> ParseEntry(const std::string& bytes)
{
    std::uint64_t checksum = 0;
    // The smallest possible file is 16 bytes: 4 of magic, 4 of version and 8 of checksum.
    if (bytes.size() < sizeof kMagic + sizeof(std::uint32_t) + sizeof checksum)
        return std::nullopt;
    const std::size_t body = bytes.size() - sizeof checksum;
    std::memcpy(&checksum, bytes.data() + body, sizeof checksum);
    // The checksum is checked before any field is parsed, so a damaged file is rejected whole.
    if (checksum != Fnv1a(bytes.data(), body) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Reader r(bytes.data() + sizeof kMagic, body - sizeof kMagic);
    std::uint32_t version = 0;
    CompileCacheEntry entry;
    // Any bytes left after the messages make the entry invalid.
    if (!r.Number(&version) || version != kFormatVersion || !ReadKey(r, &entry.key) ||
        !ReadIncludes(r, &entry.includes) || !r.Text(&entry.code) || !r.Text(&entry.messages) || !r.AtEnd())
        return std::nullopt;
    return entry;
}

std::optional<CompileCacheEntry> ReadEntryFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got;
    // The file is read in 64 KiB chunks until end of file or an error.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error counts as no entry.
    return failed ? std::nullopt : ParseEntry(bytes);
}

bool WriteEntryFile(const std::string& path, const CompileCacheEntry& entry)
{
    std::error_code error;
    // An error here is ignored: if the folder cannot be made, the fopen below fails and nothing is
    // written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = TemporaryName(path);
    // "x" opens only a file that does not exist yet, so a clash with another writer's name fails
    // instead of overwriting its file.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file)
        return false;
    const std::string bytes = SerializeEntry(entry);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose's result counts, because buffered bytes are written out at close.
    written = std::fclose(file) == 0 && written;
    if (written)
        std::filesystem::rename(temporary, path, error);
    if (!written || error)
    {
        // The temporary file is removed on any failure; error is reused because only the return
        // value reports the outcome.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace D3D10GL
