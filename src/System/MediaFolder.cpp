/*
 * Decides whether the working directory should move to the program's folder to find the media, and
 * builds the --help text naming that folder.
 */
#include "System/MediaFolder.h"

#include "os/ExecutableFolder.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* kArchive = "deepwell.ffs";

bool HoldsMedia(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error_code overload returns false instead of throwing when the folder cannot be read.
    return std::filesystem::is_regular_file(folder / kArchive, error);
}

void MakeAbsolute(std::string& path)
{
    if (!path.empty())
        path = std::filesystem::absolute(path).lexically_normal().string();
}
} // namespace

void UseMediaFolder(Options& options)
{
    const std::string programFolder = os::ExecutableFolder();
    if (HoldsMedia(".") || programFolder.empty() || !HoldsMedia(programFolder))
        return;
    // Done before the working directory moves, so relative paths keep naming what the user meant;
    // empty ones stay empty.
    MakeAbsolute(options.outputPath);
    MakeAbsolute(options.contentDir);
    std::error_code error;
    std::filesystem::current_path(programFolder, error);
}

std::string MediaFolderText()
{
    const std::string programFolder = os::ExecutableFolder();
    return "It reads deepwell.ffs, deepwell.mp3 and sync/ from the working directory, or, when they\n"
           "are not there, from its own folder" +
           (programFolder.empty() ? std::string(".") : " (" + programFolder + ").");
}
