// The compile cache on disk: a repeated compile comes from it with the same code, messages and include
// requests; anything that decided the result, changed, compiles afresh; a damaged entry or an unusable
// folder costs a compile and nothing else.
#include "d3d10/compiler/CompileCache.h"

#include "memory_include.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Counts real compiles; a cache hit leaves it unchanged. Reset in SetUp and before each phase that
// checks it.
int compilesRun = 0;

// Passed to the cache as its compiler, so every call counted is a compile the cache did not avoid.
HRESULT CountedCompile(LPCSTR source, SIZE_T size, LPCSTR name, const D3D10_SHADER_MACRO* defines,
                       ID3D10Include* include, LPCSTR entry, LPCSTR profile, UINT flags, ID3D10Blob** code,
                       ID3D10Blob** errors)
{
    ++compilesRun;
    return D3D10CompileShader(source, size, name, defines, include, entry, profile, flags, code, errors);
}

// Default inputs of a pixel shader that includes one file and reads one macro; each field is
// something the tests change to show the cache notices it.
struct Shader
{
    std::string source = "#include \"Data/common.hlsl\"\n"
                         "float4 psMain() : SV_Target { return Tint * Scale; }\n";
    std::string common = "cbuffer C { float4 Tint; };\nstatic const float Scale = SCALE;\n";
    std::string entry = "psMain";
    std::string scale = "2";
    std::string buildId = "build-1";
};

struct Result
{
    // Starts as a failure so a result that was never set does not pass as success.
    HRESULT status = E_FAIL;
    std::string code;
    // Names the include handler was asked for, in order, whether the result was compiled or came
    // from the cache.
    std::vector<std::string> opened;
};

class CompileCacheTest : public testing::Test
{
protected:
    // The cache folder lies inside a folder of this test's own: the fixture's tests run as parallel
    // processes, and the cache folder itself must be free to be made, removed or replaced.
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so two processes
        // never share one.
        std::string pattern = (fs::temp_directory_path() / "compile-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        parent = pattern;
        // Only the path is set: the cache folder does not exist until the cache makes it.
        folder = (parent / "cache").string();
        compilesRun = 0;
    }
    void TearDown() override
    {
        // Empty when SetUp failed before the folder was made, so nothing is removed then.
        if (!parent.empty())
            fs::remove_all(parent);
    }
    fs::path parent;

    Result Compile(const Shader& shader, const D3D10GL::CompileCacheFolders& where)
    {
        MemoryInclude include;
        include.files["Data/common.hlsl"] = shader.common;
        // The define list ends with a pair of null pointers.
        const D3D10_SHADER_MACRO defines[] = {{"SCALE", shader.scale.c_str()}, {nullptr, nullptr}};
        ID3D10Blob* code = nullptr;
        ID3D10Blob* errors = nullptr;
        Result result;
        result.status = D3D10CompileShaderCached(where, shader.buildId, CountedCompile, shader.source.data(),
                                                 shader.source.size(), "Data/tint.hlsl", defines, &include,
                                                 shader.entry.c_str(), "ps_4_0", 0, &code, &errors);
        // The code is copied out before the blobs are released.
        if (code)
            result.code.assign(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
        for (ID3D10Blob* blob : {code, errors})
            if (blob)
                blob->Release();
        EXPECT_EQ(0, include.open) << "every include opened is closed again";
        result.opened = include.opened;
        return result;
    }
    // A user's folder only, with no shipped folder.
    Result Compile(const Shader& shader) { return Compile(shader, {folder, ""}); }

    // Expects the folder to hold exactly one file and returns its path, or an empty string when
    // the folder is empty.
    std::string OnlyEntry() const
    {
        std::vector<fs::path> entries{fs::directory_iterator(folder), fs::directory_iterator()};
        EXPECT_EQ(1u, entries.size()) << "one slot, no temporary file left";
        return entries.empty() ? "" : entries[0].string();
    }

    std::string folder;
};

TEST_F(CompileCacheTest, ARepeatedCompileComesFromTheCacheWithTheSameCodeAndIncludeRequests)
{
    const Result first = Compile(Shader());
    const Result second = Compile(Shader());
    ASSERT_EQ(S_OK, first.status);
    EXPECT_EQ(S_OK, second.status);
    EXPECT_EQ(1, compilesRun);
    EXPECT_EQ(first.code, second.code);
    // The cached result still reports the include as requested, just as a real compile would.
    EXPECT_EQ(std::vector<std::string>{"Data/common.hlsl"}, second.opened);
}

TEST_F(CompileCacheTest, AnythingThatDecidesTheResultChangedCompilesAfreshAndReplacesTheEntry)
{
    const std::vector<std::pair<const char*, std::function<void(Shader&)>>> changes = {
        {"source", [](Shader& s) { s.source += "// edited\n"; }},
        {"included file",
         [](Shader& s) { s.common = "cbuffer C { float4 Tint; };\nstatic const float Scale = 3;\n"; }},
        {"macro value", [](Shader& s) { s.scale = "4"; }},
        {"build of the program", [](Shader& s) { s.buildId = "build-2"; }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        // Each change starts from an empty folder, so the counts and the single entry belong to
        // this round alone.
        fs::remove_all(folder);
        compilesRun = 0;
        const Result before = Compile(Shader());
        Shader changed;
        change(changed);
        const Result after = Compile(changed);
        const Result again = Compile(changed);
        // The unchanged shader and the changed one each compile once; the third call is served
        // from the cache.
        EXPECT_EQ(2, compilesRun) << "the change compiles once, then comes from the cache";
        EXPECT_EQ(after.code, again.code);
        // Still one file: the changed result took the old entry's place instead of adding a
        // second.
        OnlyEntry();
    }
    // Different entry points of one file keep entries of their own.
    fs::remove_all(folder);
    compilesRun = 0;
    Shader other;
    other.source += "float4 psOther() : SV_Target { return Tint; }\n";
    other.entry = "psOther";
    Compile(Shader());
    Compile(other);
    Compile(Shader());
    Compile(other);
    // Four compiles, two runs: each entry point was compiled once and then found.
    EXPECT_EQ(2, compilesRun);
}

TEST_F(CompileCacheTest, ADamagedEntryCompilesAfreshAndIsReplaced)
{
    const Result good = Compile(Shader());
    const std::string entry = OnlyEntry();
    std::string bytes;
    {
        std::ifstream in(entry, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte flipped", [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
        {"a length made huge", [](std::string& b) { b[8] = b[9] = b[10] = b[11] = char(0xff); }},
    };
    for (const auto& [what, damage] : damages)
    {
        SCOPED_TRACE(what);
        // Each damage starts from the good entry's bytes, since the previous round rewrote the
        // file.
        std::string damaged = bytes;
        damage(damaged);
        // Truncating overwrite, so a shorter damaged entry leaves no old bytes behind.
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << damaged;
        compilesRun = 0;
        EXPECT_EQ(good.code, Compile(Shader()).code);
        EXPECT_EQ(good.code, Compile(Shader()).code);
        // The first compile after the damage runs the compiler and rewrites the entry; the second
        // reads it back with the same code.
        EXPECT_EQ(1, compilesRun) << "compiled once, then read from the rewritten entry";
    }
}

TEST_F(CompileCacheTest, FailuresAndUnusableFoldersCompileEveryTime)
{
    Shader broken;
    broken.source = "float4 psMain() : SV_Target { return Undeclared; }\n";
    EXPECT_EQ(E_FAIL, Compile(broken).status);
    EXPECT_EQ(E_FAIL, Compile(broken).status);
    // Two failed compiles, two runs: the failure did not go into the cache.
    EXPECT_EQ(2, compilesRun) << "a failure is not kept";

    // A file where the folder should be: nothing can be written, and compiles still succeed.
    std::ofstream(folder) << "not a folder";
    compilesRun = 0;
    EXPECT_EQ(S_OK, Compile(Shader()).status);
    EXPECT_EQ(S_OK, Compile(Shader()).status);
    EXPECT_EQ(2, compilesRun);
    // The file is removed so the folder path is free again for the next part.
    fs::remove(folder);

    // Without a folder or a build id there is no cache at all.
    compilesRun = 0;
    Shader unidentified;
    unidentified.buildId = "";
    Compile(Shader(), {"", ""});
    Compile(Shader(), {"", ""});
    Compile(unidentified);
    Compile(unidentified);
    // All four compiled: an empty folder path or an empty build id each turns the cache off, and
    // the folder is never created.
    EXPECT_EQ(4, compilesRun);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(CompileCacheTest, TheShippedFolderIsReadAfterTheUsersAndNeverWritten)
{
    const std::string shipped = folder + "-shipped";
    Shader edited;
    edited.source += "// edited\n";
    Compile(Shader()); // the build's translation, made into what becomes the shipped folder
    // The renamed folder now holds the one entry made by the compile above, and the user's folder
    // no longer exists.
    fs::rename(folder, shipped);
    compilesRun = 0;
    EXPECT_EQ(S_OK, Compile(Shader(), {folder, shipped}).status);
    EXPECT_EQ(0, compilesRun) << "found beside the program";
    EXPECT_FALSE(fs::exists(folder)) << "nothing copied into the user's folder";

    // The edited source does not match the shipped entry, so it compiles once into the user's
    // folder and is read from there on the second call.
    Compile(edited, {folder, shipped}); // a stale shipped entry: compiled into the user's folder
    Compile(edited, {folder, shipped});
    EXPECT_EQ(1, compilesRun);
    // The shipped folder still holds only its original entry.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(shipped), fs::directory_iterator()));
    Compile(Shader(), {"", shipped});
    EXPECT_EQ(1, compilesRun) << "read without a user's folder too";
    fs::remove_all(shipped);
}

TEST(ProgramBuildId, IsThisProgramsGnuBuildId)
{
    // The id the linker wrote: 40 hex digits for its default SHA-1.
    const std::string& id = D3D10GL::ProgramBuildId();
    EXPECT_EQ(40u, id.size());
    EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789abcdef"));
}

TEST(ShaderCacheFolder, FollowsTheBaseDirectoryRules)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/x/cache", "/home/u", "/x/cache/saltmarsh/shaders"},
        {nullptr, "/home/u", "/home/u/.cache/saltmarsh/shaders"},
        {"relative/cache", "/home/u", "/home/u/.cache/saltmarsh/shaders"}, // invalid: ignored
        {nullptr, nullptr, ""},
    };
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied into strings because the pointers getenv returned may not survive the setenv and
    // unsetenv calls below.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    // A null value unsets the variable instead of setting it.
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    for (const Case& c : cases)
    {
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(c.folder, D3D10GL::ShaderCacheFolder()) << (c.xdg ? c.xdg : "(no XDG_CACHE_HOME)");
    }
    set("XDG_CACHE_HOME", savedXdg ? xdg.c_str() : nullptr);
    set("HOME", savedHome ? home.c_str() : nullptr);
}

} // namespace
