// The shader compiler's #include callback: every included file is read through g_includeProxy by
// the name exactly as written, relative to the archive root (never the including file's folder).
// Does not let an exception cross the compiler: a file that cannot be read fails the compile, and
// the reason is kept for the compile error's message.
#pragma once

#include "d3d10/d3d10.h"

#include <Vesk/Array.h>
#include <Vesk/HashMap.h>
#include <Vesk/String.h>

namespace DX10Wrapper
{

class IncludeHandler : public ID3D10Include
{
public:
    // From the bytes handed to the compiler to the string that owns them, until Close.
    Vesk::HashMap<const void*, Vesk::String*> openFiles;
    // Every file name the compiler asked for.
    Vesk::Array<Vesk::String> opened;

    IncludeHandler() = default;
    ~IncludeHandler();
    IncludeHandler(const IncludeHandler&) = delete;
    IncludeHandler& operator=(const IncludeHandler&) = delete;

    HRESULT Open(D3D10_INCLUDE_TYPE includeType, LPCSTR fileName, LPCVOID parentData, LPCVOID* data,
                 UINT* byteCount) override;
    HRESULT Close(LPCVOID data) override;

    // "" when every include was read; otherwise a new line and why the first failing one was not.
    const Vesk::String& FailureText() const { return failure; }

private:
    Vesk::String failure;
};

} // namespace DX10Wrapper
