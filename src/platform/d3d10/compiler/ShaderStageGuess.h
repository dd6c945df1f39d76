// Which entry points a shader file has, guessed from its text and its includes' text, for compiling
// ahead of need: vsMain, psMain (and gsMain when named) of every file that has both, as a Program
// compiles them, and any other function the file itself names vs... or gs... (a stand-alone
// shader). A file with only one of vsMain and psMain is taken for an include of the others.
// Does not: parse HLSL. Comments, preprocessor conditions and calls count as mentions; a wrong guess
// only costs a compile that fails.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace D3D10GL
{

struct GuessedStage
{
    std::string entryPoint;
    const char* profile; // "vs_4_0", "gs_4_0" or "ps_4_0"
};

// An included file's text by the name written in the #include line; nothing when there is none.
using IncludeReader = std::function<std::optional<std::string>(const std::string& name)>;

std::vector<GuessedStage> GuessStages(const std::string& text, const IncludeReader& read);

} // namespace D3D10GL
