// The handful of Windows base types and result codes that the Direct3D 10 / DXGI interface is
// written in. Widths follow Windows (HRESULT and LONG are 32-bit, WCHAR is a UTF-16 unit), not
// the host's `long`, so numeric values and struct layouts mean the same as on Windows.
// Does not: declare any Win32 function; window handles are opaque here (an HWND is the
// platform window the os layer hands out).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using UINT8 = std::uint8_t;
using UINT16 = std::uint16_t;
using UINT = std::uint32_t;
using UINT32 = std::uint32_t;
using UINT64 = std::uint64_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using FLOAT = float;
using SIZE_T = std::size_t;
using WCHAR = char16_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;
using HRESULT = std::int32_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles. An HWND is `reinterpret_cast<HWND>(SDL_Window*)` from the os layer.
struct HWND__;
using HWND = HWND__*;
struct HMODULE__;
using HMODULE = HMODULE__*;
struct HMONITOR__;
using HMONITOR = HMONITOR__*;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct LUID
{
    DWORD LowPart;
    LONG HighPart;
};

struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using REFIID = const IID&;

inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

constexpr HRESULT MakeHResult(std::uint32_t bits)
{
    return static_cast<HRESULT>(bits);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// COM-style reference counting without QueryInterface: every object starts with one reference
// held by whoever created it and deletes itself when the last one is released.
struct IUnknown
{
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
