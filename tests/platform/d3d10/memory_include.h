// An include handler over files held in memory, for compiler tests: it counts what is open, so a test
// sees that every Open met its Close, and lists the names asked for.
#pragma once

#include "d3d10/compiler/D3D10Compiler.h"

#include <map>
#include <string>
#include <vector>

class MemoryInclude final : public ID3D10Include
{
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> opened; // every name asked for, found or not
    int open = 0;

    HRESULT Open(D3D10_INCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override
    {
        opened.push_back(name);
        auto file = files.find(name);
        if (file == files.end())
            return E_FAIL;
        *data = file->second.data();
        *bytes = static_cast<UINT>(file->second.size());
        ++open;
        return S_OK;
    }

    HRESULT Close(LPCVOID) override
    {
        --open;
        return S_OK;
    }
};
