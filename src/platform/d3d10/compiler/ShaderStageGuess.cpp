#include "ShaderStageGuess.h"

#include <cctype>
#include <set>

namespace D3D10GL
{

namespace
{

bool IsNamePart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Names written as "vsXxx(", "gsXxx(" or "psXxx(" that start a word: the entry points a file may have.
std::set<std::string> EntryPointLikeNames(const std::string& text)
{
    std::set<std::string> names;
    for (std::size_t at = 0; at + 3 < text.size(); ++at)
    {
        const char first = text[at];
        if ((first != 'v' && first != 'g' && first != 'p') || text[at + 1] != 's' ||
            !std::isupper(static_cast<unsigned char>(text[at + 2])) || (at > 0 && IsNamePart(text[at - 1])))
            continue;
        std::size_t end = at + 2;
        while (end < text.size() && IsNamePart(text[end]))
            ++end;
        std::size_t next = end;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
            ++next;
        if (next < text.size() && text[next] == '(')
            names.insert(text.substr(at, end - at));
        at = end;
    }
    return names;
}

const char* ProfileOf(const std::string& entryPoint)
{
    return entryPoint[0] == 'v' ? "vs_4_0" : "gs_4_0";
}

// The files named by the #include lines of a text.
std::vector<std::string> IncludedNames(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t at = text.find("#include"); at != std::string::npos; at = text.find("#include", at + 1))
    {
        const std::size_t open = text.find_first_of("\"<\n", at + 8);
        if (open == std::string::npos || text[open] == '\n')
            continue;
        const std::size_t close = text.find_first_of(text[open] == '<' ? ">\n" : "\"\n", open + 1);
        if (close != std::string::npos && text[close] != '\n')
            names.push_back(text.substr(open + 1, close - open - 1));
    }
    return names;
}

// The entry-point-like names of a file and of everything it includes, as far as the archive has it.
void CollectNames(const IncludeReader& read, const std::string& text, std::set<std::string>* seen,
                  std::set<std::string>* names)
{
    const std::set<std::string> own = EntryPointLikeNames(text);
    names->insert(own.begin(), own.end());
    for (const std::string& include : IncludedNames(text))
    {
        if (!seen->insert(include).second)
            continue;
        if (const std::optional<std::string> included = read(include))
            CollectNames(read, *included, seen, names);
    }
}

} // namespace

// A Program's stages when the file and its includes hold both of vsMain and psMain (a file with
// only one of them is an include of the others); stand-alone stages named in the file itself.
std::vector<GuessedStage> GuessStages(const std::string& text, const IncludeReader& read)
{
    std::set<std::string> seen;
    std::set<std::string> all;
    CollectNames(read, text, &seen, &all);
    std::vector<GuessedStage> stages;
    if (all.count("vsMain") && all.count("psMain"))
    {
        stages.push_back({"vsMain", "vs_4_0"});
        if (all.count("gsMain"))
            stages.push_back({"gsMain", "gs_4_0"});
        stages.push_back({"psMain", "ps_4_0"});
    }
    for (const std::string& name : EntryPointLikeNames(text))
        if (name != "vsMain" && name != "gsMain" && name[0] != 'p')
            stages.push_back({name, ProfileOf(name)});
    return stages;
}

} // namespace D3D10GL
