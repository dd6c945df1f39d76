// GL's types and constants, without its functions (those are GLFunctions.h's pointers).
// On Windows, glcorearb.h would include <windows.h> for APIENTRY, whose HWND, LONG and GUID clash
// with the Direct3D types of Win32Types.h: the calling convention is given here instead.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#include <GL/glcorearb.h>
