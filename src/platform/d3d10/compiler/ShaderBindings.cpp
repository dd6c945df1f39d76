// Semantic names and the process-wide table of varying locations (see ShaderBindings.h).
#include "ShaderBindings.h"

#include <cctype>
#include <map>
#include <mutex>

namespace D3D10GL
{

Semantic SplitSemantic(std::string_view semantic)
{
    std::size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    Semantic result;
    for (char c : semantic.substr(0, digits))
        result.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char c : semantic.substr(digits))
        result.index = result.index * 10 + unsigned(c - '0');
    return result;
}

bool VaryingLocation(const Semantic& semantic, unsigned count, unsigned* location, std::string* error)
{
    // D3D links stages by semantic, GL by location: every stage that names a semantic gets the
    // same location for it, whichever program was built first.
    static std::mutex mutex;
    static std::map<std::pair<std::string, unsigned>, unsigned> table;
    static unsigned nextLocation = 0;
    std::lock_guard<std::mutex> lock(mutex);

    auto key = [&](unsigned row) { return std::make_pair(semantic.name, semantic.index + row); };
    auto first = table.find(key(0));
    unsigned base = first != table.end() ? first->second : nextLocation;
    bool placed = true;
    for (unsigned row = 0; row < count && placed; ++row)
    {
        auto found = table.find(key(row));
        if (found == table.end() && base + row == nextLocation)
            table.emplace(key(row), nextLocation++);
        else
            placed = found != table.end() && found->second == base + row;
    }
    if (placed)
    {
        *location = base;
        return true;
    }
    *error = "the rows of varying " + semantic.name + std::to_string(semantic.index) +
             " cannot be given consecutive locations";
    return false;
}

} // namespace D3D10GL
