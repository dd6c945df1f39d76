#include "DX10Wrapper/ShadersAhead.h"
#include "DX10Wrapper/ShaderCompilation.h"

#include "d3d10/compiler/CompileAhead.h"
#include "d3d10/compiler/CompileCache.h"
#include "d3d10/compiler/ShaderStageGuess.h"

#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/ZipFileSystem.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace DX10Wrapper
{

namespace
{

// The archive as the compiles ahead read it: a handle of their own, since the Proxy's is used by
// the loading thread meanwhile, shared among them in turns.
class Archive
{
public:
    explicit Archive(const char* path) : zip(Vesk::ZipFileSystem::Create(path)) {}

    std::vector<std::string> ShaderFiles()
    {
        std::lock_guard<std::mutex> turn(reads);
        std::vector<std::string> files;
        for (const Vesk::String& name : zip->EntryNames())
            if (name.EndsWith(".hlsl"))
                files.emplace_back(name.CStr());
        return files;
    }

    // Throws Vesk::Exception when the file cannot be read.
    std::string Read(const std::string& name)
    {
        std::lock_guard<std::mutex> turn(reads);
        Vesk::Managed<Vesk::Stream> stream(zip->OpenFile(name.c_str()));
        const Vesk::String text = Vesk::ReadString(*stream, stream->GetLength());
        return std::string(text.CStr(), text.Length());
    }

private:
    std::mutex reads;
    Vesk::Managed<Vesk::ZipFileSystem> zip;
};

// Includes read from the archive by the name as written, as IncludeHandler reads them.
class ArchiveInclude final : public ID3D10Include
{
public:
    explicit ArchiveInclude(Archive& archive) : archive(archive) {}

    HRESULT Open(D3D10_INCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override
    {
        auto file = std::make_unique<std::string>();
        try
        {
            *file = archive.Read(name);
        }
        catch (const Vesk::Exception&)
        {
            return E_FAIL;
        }
        *data = file->data();
        *bytes = static_cast<UINT>(file->size());
        open[*data] = std::move(file);
        return S_OK;
    }

    HRESULT Close(LPCVOID data) override { return open.erase(data) == 1 ? S_OK : E_INVALIDARG; }

private:
    Archive& archive;
    std::map<LPCVOID, std::unique_ptr<std::string>> open;
};

std::string JobName(const std::string& fileName, const std::string& entryPoint, const char* profile)
{
    return fileName + '\n' + entryPoint + '\n' + profile;
}

bool CompileStageAhead(Archive& archive, const D3D10GL::CompileCacheFolders& folders,
                       const std::string& fileName, const std::string& source,
                       const D3D10GL::GuessedStage& stage)
{
    ArchiveInclude includes(archive);
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT result = D3D10CompileShaderCached(
        folders, D3D10GL::ProgramBuildId(), D3D10CompileShader, source.data(), source.size(),
        fileName.c_str(), nullptr, &includes, stage.entryPoint.c_str(), stage.profile, 0, &code, &errors);
    for (ID3D10Blob* blob : {code, errors})
        if (blob)
            blob->Release();
    return SUCCEEDED(result);
}

// Each guessed stage of each shader file of the archive, with the file's source.
template <class Action> void ForEachStage(Archive& archive, Action action)
{
    const auto readInclude = [&archive](const std::string& name) -> std::optional<std::string>
    {
        try
        {
            return archive.Read(name);
        }
        catch (const Vesk::Exception&)
        {
            return std::nullopt;
        }
    };
    for (const std::string& file : archive.ShaderFiles())
    {
        auto source = std::make_shared<const std::string>(archive.Read(file));
        for (const D3D10GL::GuessedStage& stage : D3D10GL::GuessStages(*source, readInclude))
            action(file, source, stage);
    }
}

// Reads each shader file and queues its stages; runs on a compiling thread too, so that start-up
// does not wait for the reading either.
void PlanStages(D3D10GL::CompileAhead& queue, Archive& archive, const D3D10GL::CompileCacheFolders& folders)
{
    ForEachStage(archive,
                 [&](const std::string& file, std::shared_ptr<const std::string> source,
                     const D3D10GL::GuessedStage& stage)
                 {
                     queue.Add(JobName(file, stage.entryPoint, stage.profile),
                               [&archive, &folders, file, source, stage]
                               { CompileStageAhead(archive, folders, file, *source, stage); });
                 });
}

// The archive is declared before the queue, so the queue's threads stop before it closes.
struct Ahead
{
    D3D10GL::CompileCacheFolders folders;
    std::unique_ptr<Archive> archive;
    std::unique_ptr<D3D10GL::CompileAhead> queue;
};
std::unique_ptr<Ahead> ahead;

} // namespace

void StartCompilingShadersAhead(const char* archivePath)
{
    StopCompilingShadersAhead();
    // Without a folder to leave them in, the compiles would be thrown away.
    if (ShaderCacheFolders().user.empty() || D3D10GL::ProgramBuildId().empty())
        return;
    auto started = std::make_unique<Ahead>();
    started->folders = ShaderCacheFolders();
    try
    {
        started->archive = std::make_unique<Archive>(archivePath);
    }
    catch (const Vesk::Exception&)
    {
        return; // the Proxy will say what is wrong with the archive
    }
    // One thread fewer than the processor has: the loading thread keeps one busy.
    const unsigned processors = std::thread::hardware_concurrency();
    started->queue = std::make_unique<D3D10GL::CompileAhead>(processors > 1 ? processors - 1 : 1);
    Ahead& a = *started;
    a.queue->Add("", [&a] { PlanStages(*a.queue, *a.archive, a.folders); });
    ahead = std::move(started);
}

int CompileArchiveShaders(const char* archivePath, const std::string& folder)
{
    Archive archive(archivePath);
    const D3D10GL::CompileCacheFolders folders{folder, ""};
    int failed = 0;
    ForEachStage(archive, [&](const std::string& file, std::shared_ptr<const std::string> source,
                              const D3D10GL::GuessedStage& stage)
                 { failed += CompileStageAhead(archive, folders, file, *source, stage) ? 0 : 1; });
    return failed;
}

void StopCompilingShadersAhead()
{
    ahead.reset();
}

void ClaimShaderCompile(const Vesk::String& fileName, const char* entryPoint, const char* profile)
{
    if (ahead)
        ahead->queue->Claim(JobName(fileName.CStr(), entryPoint, profile));
}

} // namespace DX10Wrapper
