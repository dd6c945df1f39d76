#include "DX10Wrapper/IncludeHandler.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Proxy.h"

#include <Vesk/Exception.h>

#include <mutex>

namespace DX10Wrapper
{

namespace
{
// A program's stages compile on two threads at once (see Program.cpp), and the archive reader is
// one zip handle: their includes take turns reading it.
std::mutex archiveReads;
} // namespace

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
        std::lock_guard<std::mutex> turn(archiveReads);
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
