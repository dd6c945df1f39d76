#include "DX10Wrapper/IncludeHandler.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Proxy.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

IncludeHandler::~IncludeHandler()
{
    for (int i = openFiles.Begin(); i >= 0; i = openFiles.Next(i))
        delete openFiles.GetValue(i);
}

HRESULT IncludeHandler::Open(D3D10_INCLUDE_TYPE, LPCSTR fileName, LPCVOID, LPCVOID* data, UINT* byteCount)
{
    opened.Add(fileName);
    Vesk::String* text = nullptr;
    try
    {
        text = new Vesk::String(g_includeProxy->ReadTextFile(fileName));
    }
    catch (const Vesk::Exception& e)
    {
        if (failure.Length() == 0)
            failure = Vesk::String("\n") + e.message;
        return E_FAIL;
    }
    openFiles.Add(text->CStr(), text);
    *data = text->CStr();
    *byteCount = static_cast<UINT>(text->Length());
    return S_OK;
}

HRESULT IncludeHandler::Close(LPCVOID data)
{
    if (!openFiles.ContainsKey(data))
        return E_INVALIDARG;
    delete openFiles.Remove(data);
    return S_OK;
}

} // namespace DX10Wrapper
