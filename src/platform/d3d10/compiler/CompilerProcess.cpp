// The child-process compile (see CompilerProcess.h). One stream socket joins the two: the child
// sends include requests ('I') and ends with its result ('R'); the parent answers each request
// with the handler's result and bytes. Only the child's answer is trusted to mean anything: a
// child that goes away before a whole 'R' crashed, whatever its exit status says (a sanitizer
// build reports the crash and exits with 1).
#include "CompilerProcess.h"

#ifdef _WIN32

HRESULT D3D10CompileShaderInChild(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                                  const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude,
                                  LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags, ID3D10Blob** ppShader,
                                  ID3D10Blob** ppErrorMsgs)
{
    return D3D10CompileShader(pSrcData, SrcDataSize, pFileName, pDefines, pInclude, pFunctionName, pProfile,
                              Flags, ppShader, ppErrorMsgs);
}

#else

#include "ShaderBlob.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr char kInclude = 'I';
constexpr char kResult = 'R';
// Far beyond any shader or message; a length past it is a torn message, not a size to allocate.
constexpr std::uint64_t kMaxMessage = 64u << 20;

bool Send(int channel, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0)
    {
        // MSG_NOSIGNAL: a child that died must not take this process with it through SIGPIPE.
        const ssize_t sent = send(channel, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        size -= std::size_t(sent);
    }
    return true;
}

bool Receive(int channel, void* data, std::size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t got = recv(channel, at, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

template <class T> bool SendValue(int channel, T value)
{
    return Send(channel, &value, sizeof value);
}

template <class T> bool ReceiveValue(int channel, T& value)
{
    return Receive(channel, &value, sizeof value);
}

bool SendBytes(int channel, const void* data, std::size_t size)
{
    return SendValue(channel, std::uint64_t(size)) && Send(channel, data, size);
}

bool SendBlob(int channel, ID3D10Blob* blob)
{
    return blob ? SendBytes(channel, blob->GetBufferPointer(), blob->GetBufferSize()) : SendBytes(channel, "", 0);
}

bool ReceiveBytes(int channel, std::string& bytes)
{
    std::uint64_t size = 0;
    if (!ReceiveValue(channel, size) || size > kMaxMessage)
        return false;
    bytes.resize(size);
    return Receive(channel, bytes.data(), size);
}

// ---- The child ----

// Includes opened by the parent's handler; each answer stays here until the child ends.
class IncludeFromParent final : public ID3D10Include
{
public:
    explicit IncludeFromParent(int channel) : channel(channel) {}

    HRESULT Open(D3D10_INCLUDE_TYPE type, LPCSTR name, LPCVOID parentData, LPCVOID* data, UINT* bytes) override
    {
        std::int32_t parent = -1;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i]->data() == parentData)
                parent = std::int32_t(i);
        std::int32_t result = E_FAIL;
        auto file = std::make_unique<std::string>();
        if (!SendValue(channel, kInclude) || !SendValue(channel, std::uint32_t(type)) ||
            !SendValue(channel, parent) || !SendBytes(channel, name, std::strlen(name)) ||
            !ReceiveValue(channel, result) || !ReceiveBytes(channel, *file))
            _exit(2); // the parent has gone: nobody waits for the result
        if (FAILED(result))
            return result;
        *data = file->data();
        *bytes = UINT(file->size());
        files.push_back(std::move(file));
        return S_OK;
    }

    HRESULT Close(LPCVOID) override { return S_OK; }

private:
    int channel;
    std::vector<std::unique_ptr<std::string>> files; // in the order opened, as the parent numbers them
};

// A crash should end the child by its signal, quietly: no handler of the parent's, no core file.
void DieQuietlyOnCrash()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(number, SIG_DFL);
}

struct CompileCall
{
    LPCSTR source;
    SIZE_T size;
    LPCSTR fileName;
    const D3D10_SHADER_MACRO* defines;
    bool includes;
    LPCSTR entryPoint;
    LPCSTR profile;
    UINT flags;
};

[[noreturn]] void RunChild(int channel, const CompileCall& call)
{
    DieQuietlyOnCrash();
    IncludeFromParent includes(channel);
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT result =
        D3D10CompileShader(call.source, call.size, call.fileName, call.defines, call.includes ? &includes : nullptr,
                           call.entryPoint, call.profile, call.flags, &code, &errors);
    const bool sent = SendValue(channel, kResult) && SendValue(channel, std::int32_t(result)) &&
                      SendBlob(channel, code) && SendBlob(channel, errors);
    // _exit: nothing of the parent's (atexit handlers, stdio buffers, the GL driver) runs twice.
    _exit(sent ? 0 : 2);
}

// ---- The parent ----

// Opens what the child asks for with the caller's handler, and closes it all when the child is done.
class IncludeServer
{
public:
    IncludeServer(int channel, ID3D10Include* handler) : channel(channel), handler(handler) {}
    ~IncludeServer()
    {
        for (auto at = opened.rbegin(); at != opened.rend(); ++at)
            handler->Close(*at);
    }
    IncludeServer(const IncludeServer&) = delete;
    IncludeServer& operator=(const IncludeServer&) = delete;

    // False when the child's request was torn (it died while asking).
    bool Serve()
    {
        std::uint32_t type = 0;
        std::int32_t parent = -1;
        std::string name;
        if (!ReceiveValue(channel, type) || !ReceiveValue(channel, parent) || !ReceiveBytes(channel, name))
            return false;
        const LPCVOID parentData = parent >= 0 && std::size_t(parent) < opened.size() ? opened[parent] : nullptr;
        LPCVOID data = nullptr;
        UINT bytes = 0;
        const HRESULT result = handler ? handler->Open(D3D10_INCLUDE_TYPE(type), name.c_str(), parentData, &data, &bytes)
                                       : E_FAIL;
        if (SUCCEEDED(result))
            opened.push_back(data);
        return SendValue(channel, std::int32_t(result)) &&
               SendBytes(channel, SUCCEEDED(result) ? data : "", SUCCEEDED(result) ? bytes : 0);
    }

private:
    int channel;
    ID3D10Include* handler;
    std::vector<LPCVOID> opened;
};

struct ChildAnswer
{
    bool complete = false;
    std::int32_t result = E_FAIL;
    std::string code;
    std::string errors;
};

ChildAnswer Converse(int channel, ID3D10Include* handler)
{
    ChildAnswer answer;
    IncludeServer includes(channel, handler);
    char tag = 0;
    while (ReceiveValue(channel, tag))
    {
        if (tag == kInclude && includes.Serve())
            continue;
        if (tag == kResult)
            answer.complete = ReceiveValue(channel, answer.result) && ReceiveBytes(channel, answer.code) &&
                              ReceiveBytes(channel, answer.errors);
        break;
    }
    return answer;
}

std::string HowItEnded(pid_t child)
{
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return "the compiler process ended";
    if (WIFSIGNALED(status))
        return std::string("the compiler process ended with signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "the compiler process ended with status " + std::to_string(WEXITSTATUS(status)) +
           " before it answered";
}

ID3D10Blob* BlobOf(const std::string& bytes)
{
    return bytes.empty() ? nullptr : D3D10GL::CreateBlob(bytes.data(), bytes.size());
}

HRESULT Fail(const std::string& message, ID3D10Blob** errors, HRESULT result)
{
    if (errors)
        *errors = D3D10GL::CreateTextBlob(message);
    return result;
}

} // namespace

HRESULT D3D10CompileShaderInChild(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                                  const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude,
                                  LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags, ID3D10Blob** ppShader,
                                  ID3D10Blob** ppErrorMsgs)
{
    if (ppShader)
        *ppShader = nullptr;
    if (ppErrorMsgs)
        *ppErrorMsgs = nullptr;
    if (!ppShader)
        return D3D10CompileShader(pSrcData, SrcDataSize, pFileName, pDefines, pInclude, pFunctionName, pProfile,
                                  Flags, ppShader, ppErrorMsgs); // an argument error: nothing to compile
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return Fail(std::string("cannot start the compiler process: ") + std::strerror(errno), ppErrorMsgs, E_FAIL);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        RunChild(channel[1], {pSrcData, SrcDataSize, pFileName, pDefines, pInclude != nullptr, pFunctionName,
                              pProfile, Flags});
    }
    close(channel[1]);
    if (child < 0)
    {
        close(channel[0]);
        return Fail(std::string("cannot start the compiler process: ") + std::strerror(errno), ppErrorMsgs, E_FAIL);
    }
    const ChildAnswer answer = Converse(channel[0], pInclude);
    close(channel[0]);
    const std::string ending = HowItEnded(child);
    if (!answer.complete)
        return Fail(ending, ppErrorMsgs, D3D10GL_E_COMPILER_CRASHED);
    *ppShader = BlobOf(answer.code);
    if (ppErrorMsgs)
        *ppErrorMsgs = BlobOf(answer.errors);
    return answer.result;
}

#endif
