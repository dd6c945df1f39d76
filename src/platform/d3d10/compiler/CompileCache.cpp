/*
 * Answers shader compiles from compile results kept on disk, and compiles through the given
 * function when no stored result fits. A lookup computes the slot name from the key and tries the
 * user's folder, then the shipped one. An entry is taken only when its whole key matches and
 * SameIncludes gets every include back byte for byte. On a miss, RecordingInclude stands between
 * the compiler and the caller's handler, and a successful result is written to the user's folder
 * together with what it recorded. The build id, which is part of every key, is read from the
 * program's GNU build-id note once per run.
 */
#include "CompileCache.h"
#include "CompileCacheEntry.h"
#include "ShaderBlob.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

namespace D3D10GL
{

namespace
{

#if defined(__linux__)
// The GNU build-id note of the main program: the linker hashes everything linked into it, so any
// change to the compiler, its passes or the static libraries under it gives a new id.
int FindBuildId(dl_phdr_info* info, size_t, void* result)
{
    // dl_iterate_phdr stops at the first nonzero return, and this callback always returns 1, so
    // only the first object listed is examined.
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end)
        {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Note names and descriptors are padded to 4 bytes: "GNU" with its NUL has n_namesz 4,
            // so desc starts 4 bytes after name, and a 5-byte name would put it 8 bytes after.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            // The descriptor's end is checked against the segment's end before any byte is read.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                desc + note->n_descsz <= end)
            {
                static const char digits[] = "0123456789abcdef";
                auto* hex = static_cast<std::string*>(result);
                // Each byte becomes two lowercase hex digits, high nibble first, so a 20-byte id
                // becomes 40 characters.
                for (unsigned b = 0; b < note->n_descsz; ++b)
                {
                    const auto byte = static_cast<unsigned char>(desc[b]);
                    *hex += digits[byte >> 4];
                    *hex += digits[byte & 15];
                }
                return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1; // the first object listed is the main program: no note there, no id
}
#endif

std::string ReadBuildId()
{
    std::string id;
#if defined(__linux__)
    dl_iterate_phdr(FindBuildId, &id);
#endif
    return id;
}

CompileKey KeyOf(const std::string& buildId, LPCSTR source, SIZE_T size, LPCSTR fileName,
                 const D3D10_SHADER_MACRO* defines, LPCSTR entryPoint, LPCSTR profile, UINT flags)
{
    CompileKey key;
    key.buildId = buildId;
    key.fileName = fileName ? fileName : "";
    key.entryPoint = entryPoint;
    key.profile = profile;
    key.flags = flags;
    // The macro list ends at the first entry with a null Name. A null Definition is stored as "",
    // so NULL and "" give the same key.
    for (const D3D10_SHADER_MACRO* d = defines; d && d->Name; ++d)
        key.defines.emplace_back(d->Name, d->Definition ? d->Definition : "");
    // The source is copied by its size, so embedded NULs are kept and no terminator is needed.
    key.source.assign(source, size);
    return key;
}

// Passes every request on to the caller's handler and keeps what it answered.
class RecordingInclude final : public ID3D10Include
{
public:
    explicit RecordingInclude(ID3D10Include* handler) : handler(handler) {}

    HRESULT Open(D3D10_INCLUDE_TYPE type, LPCSTR name, LPCVOID parentData, LPCVOID* data,
                 UINT* bytes) override
    {
        // handler is never null here, because the compile gets this object only when the caller
        // gave a handler.
        const HRESULT result = handler->Open(type, name, parentData, data, bytes);
        if (FAILED(result))
            return result;
        // The latest file opened at that address: an earlier one there has been closed since.
        std::int32_t parent = -1;
        // The search runs from the newest entry back. parent is the index of the latest file whose
        // data pointer equals parentData, and stays -1 for the main source or a null parentData.
        // If a.h at index 0 includes b.h, b.h is stored with parent 0.
        for (std::size_t i = opened.size(); parent < 0 && i-- > 0;)
            if (parentData && opened[i] == parentData)
                parent = static_cast<std::int32_t>(i);
        // The bytes are copied now because the handler may free them at Close.
        files.push_back({static_cast<std::uint32_t>(type), parent, name,
                         std::string(static_cast<const char*>(*data), *bytes)});
        opened.push_back(*data);
        return result;
    }

    HRESULT Close(LPCVOID data) override { return handler->Close(data); }

    std::vector<IncludedFile> files;

private:
    ID3D10Include* handler;
    std::vector<LPCVOID> opened;
};

// Opens the entry's includes again through the handler, as the compile did; true when each gives
// the bytes it gave then. Everything opened is closed again.
bool SameIncludes(const std::vector<IncludedFile>& files, ID3D10Include* handler)
{
    // An entry that included nothing matches whatever the handler is, null included.
    if (files.empty())
        return true;
    if (!handler)
        return false;
    std::vector<LPCVOID> opened;
    bool same = true;
    for (const IncludedFile& file : files)
    {
        // The parent is rebuilt from the pointers of this pass, so the handler gets the pointers
        // it handed out now and not stale ones from the recorded compile.
        const LPCVOID parent =
            file.parent >= 0 && std::size_t(file.parent) < opened.size() ? opened[file.parent] : nullptr;
        LPCVOID data = nullptr;
        UINT bytes = 0;
        if (FAILED(handler->Open(D3D10_INCLUDE_TYPE(file.type), file.name.c_str(), parent, &data, &bytes)))
        {
            same = false;
            break;
        }
        opened.push_back(data);
        // Only length and content are compared; where the data sits does not matter.
        if (bytes != file.bytes.size() || std::memcmp(data, file.bytes.data(), bytes) != 0)
        {
            same = false;
            break;
        }
    }
    // Closes run newest first and include a file that differed, since it was opened. A file whose
    // Open failed is not closed.
    for (auto at = opened.rbegin(); at != opened.rend(); ++at)
        handler->Close(*at);
    return same;
}

std::string BlobBytes(ID3D10Blob* blob)
{
    return blob ? std::string(static_cast<const char*>(blob->GetBufferPointer()), blob->GetBufferSize())
                : std::string();
}

} // namespace

std::string ShaderCacheFolder()
{
    // XDG rules: a relative XDG_CACHE_HOME counts as unset.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only absolute paths count; a relative HOME also yields no folder.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/saltmarsh/shaders";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/saltmarsh/shaders";
    return "";
}

const std::string& ProgramBuildId()
{
    // A function-local static, so the id is read once, on the first call, even when several
    // threads call at once.
    static const std::string id = ReadBuildId();
    return id;
}

} // namespace D3D10GL

using namespace D3D10GL;

HRESULT D3D10CompileShaderCached(const CompileCacheFolders& folders, const std::string& buildId,
                                 D3D10CompileFunction compile, LPCSTR pSrcData, SIZE_T SrcDataSize,
                                 LPCSTR pFileName, const D3D10_SHADER_MACRO* pDefines,
                                 ID3D10Include* pInclude, LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags,
                                 ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs)
{
    // Caching needs a folder, a build id and every pointer the key and result depend on; otherwise
    // the call goes straight to compile.
    const bool cached = (!folders.user.empty() || !folders.shipped.empty()) && !buildId.empty() && pSrcData &&
                        pFunctionName && pProfile && ppShader;
    if (!cached)
        return compile(pSrcData, SrcDataSize, pFileName, pDefines, pInclude, pFunctionName, pProfile, Flags,
                       ppShader, ppErrorMsgs);

    const CompileKey key =
        KeyOf(buildId, pSrcData, SrcDataSize, pFileName, pDefines, pFunctionName, pProfile, Flags);
    const std::string slot = SlotName(key);
    // The user's folder comes first, so its fresher entry shadows the shipped one.
    for (const std::string& folder : {folders.user, folders.shipped})
    {
        if (folder.empty())
            continue;
        const std::optional<CompileCacheEntry> entry = ReadEntryFile(folder + "/" + slot);
        // The slot name hashes only part of the key, so the whole key is compared. A different
        // source in the same slot misses here, and its new result overwrites the slot.
        if (entry && entry->key == key && SameIncludes(entry->includes, pInclude))
        {
            *ppShader = CreateBlob(entry->code.data(), entry->code.size());
            // Messages come back as the original compile gave them, and an empty set gives a null
            // blob.
            if (ppErrorMsgs)
                *ppErrorMsgs = entry->messages.empty()
                                   ? nullptr
                                   : CreateBlob(entry->messages.data(), entry->messages.size());
            return S_OK;
        }
    }

    RecordingInclude recording(pInclude);
    ID3D10Blob* errors = nullptr;
    // Errors go to a local blob so they can be stored before being handed over. The recorder
    // stands in only when the caller gave a handler, so the compiler sees null exactly when the
    // caller passed null.
    const HRESULT result =
        compile(pSrcData, SrcDataSize, pFileName, pDefines, pInclude ? &recording : nullptr, pFunctionName,
                pProfile, Flags, ppShader, &errors);
    // Only compiles that succeeded and gave code are stored. A failed write is ignored, and the
    // compile's own result is returned either way.
    if (SUCCEEDED(result) && *ppShader && !folders.user.empty())
        WriteEntryFile(folders.user + "/" + slot,
                       {key, std::move(recording.files), BlobBytes(*ppShader), BlobBytes(errors)});
    // The messages go to the caller if asked for; otherwise they are released here.
    if (ppErrorMsgs)
        *ppErrorMsgs = errors;
    else if (errors)
        errors->Release();
    return result;
}
