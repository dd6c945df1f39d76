// The archive's shaders compiled ahead of need, on background threads, while start-up opens the
// window and builds the effects: a program's stages are then already in the compile cache when its
// effect loads it. Which stages a file has is guessed from its text and its includes' text:
// vsMain, psMain (and gsMain when named) of every file that has both, as a Program compiles them,
// and any other function the file names vs... or gs... (a stand-alone shader). A wrong guess costs
// a compile on another thread; a stage nobody guessed compiles when it is asked for, as it always did.
// Does not: run without a compile cache to leave its results in (the compiles would be thrown
// away), or read anything but the archive (the preview, which compiles the content folder's
// files, does not compile ahead).
#pragma once

#include <Vesk/String.h>

#include <string>

namespace DX10Wrapper
{

// Starts compiling the stages of the archive at `archivePath` (a path the Proxy opens too); nothing
// happens when it cannot be opened.
void StartCompilingShadersAhead(const char* archivePath);

// Compiles every stage guessed in the archive into the cache folder `folder` (the build's
// translation of the archive for the program beside it). Returns how many guesses did not compile;
// throws Vesk::Exception when the archive cannot be read.
int CompileArchiveShaders(const char* archivePath, const std::string& folder);

// Drops the stages not started and waits for those compiling. Call it before anything the
// compilers use goes away.
void StopCompilingShadersAhead();

// Before a stage compiles: waits for it when it is compiling ahead, and keeps it from starting later.
void ClaimShaderCompile(const Vesk::String& fileName, const char* entryPoint, const char* profile);

// Compiles ahead from construction to destruction (or an earlier StopCompilingShadersAhead).
class ShadersAhead
{
public:
    ShadersAhead(const char* archivePath, bool start)
    {
        if (start)
            StartCompilingShadersAhead(archivePath);
    }
    ~ShadersAhead() { StopCompilingShadersAhead(); }
    ShadersAhead(const ShadersAhead&) = delete;
    ShadersAhead& operator=(const ShadersAhead&) = delete;
};

} // namespace DX10Wrapper
