// The launcher dialog on Windows: the Win32 dialog of resource 101 (Saltmarsh.rc) showing a
// LauncherModel, the same lists and defaults as the GTK dialog on Linux. Displays and their modes
// come from EnumDisplayMonitors and EnumDisplaySettingsA.
// It does not end the process: it reports the choice, and the caller exits on "quit".
#include "System/LauncherDialog.h"
#include "System/DemoSettings.h"
#include "System/windows/LauncherIds.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{

constexpr const char* kTitle = "Saltmarsh Invitation";

struct Dialog
{
    Demo::LauncherModel model;
    bool start = false;
};

void Fill(HWND dialog, int box, const std::vector<std::string>& texts, int selected)
{
    const HWND control = GetDlgItem(dialog, box);
    const LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        SendMessageA(control, CB_DELETESTRING, 0, 0);
    for (const std::string& text : texts)
        SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(control, CB_SETCURSEL, WPARAM(selected), 0);
}

int Selection(HWND dialog, int box)
{
    return int(SendMessageA(GetDlgItem(dialog, box), CB_GETCURSEL, 0, 0));
}

// The selected display's modes, with the mode and the aspect ratio moved to its defaults.
void FillModes(HWND dialog, const Demo::LauncherModel& model)
{
    Fill(dialog, IDC_MODE, model.ModeTexts(model.SelectedDisplay()), model.SelectedMode());
    SendMessageA(GetDlgItem(dialog, IDC_ASPECT), CB_SETCURSEL, WPARAM(model.SelectedAspect()), 0);
}

void Initialise(HWND dialog, Dialog& state)
{
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SALTMARSH));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SetWindowTextA(dialog, kTitle);
    const Demo::LauncherModel& model = state.model;
    Fill(dialog, IDC_ASPECT, model.AspectTexts(), model.SelectedAspect());
    Fill(dialog, IDC_DISPLAY, model.DisplayLabels(), model.SelectedDisplay());
    FillModes(dialog, model);
    CheckDlgButton(dialog, IDC_FULLSCREEN, model.fullscreen ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_VSYNC, model.vsync ? BST_CHECKED : BST_UNCHECKED);
}

void Descend(HWND dialog, Dialog& state)
{
    Demo::LauncherModel& model = state.model;
    model.fullscreen = IsDlgButtonChecked(dialog, IDC_FULLSCREEN) == BST_CHECKED;
    model.vsync = IsDlgButtonChecked(dialog, IDC_VSYNC) == BST_CHECKED;
    model.SelectDisplay(Selection(dialog, IDC_DISPLAY));
    model.SelectMode(Selection(dialog, IDC_MODE));
    model.SelectAspect(Selection(dialog, IDC_ASPECT));
    model.WriteSettings(g_settings);
    state.start = true;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<Dialog*>(lParam));
        return FALSE;
    }
    auto* state = reinterpret_cast<Dialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!state)
        return FALSE;
    switch (message)
    {
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK:
            Descend(dialog, *state);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: // "SURFACE" and Escape
            EndDialog(dialog, 2);
            return TRUE;
        case IDC_DISPLAY:
            if (HIWORD(wParam) == CBN_SELCHANGE)
            {
                state->model.SelectDisplay(Selection(dialog, IDC_DISPLAY));
                FillModes(dialog, state->model);
            }
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM displays)
{
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(monitor, &info);
    Demo::Display display{info.szDevice, {}};
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    for (DWORD n = 0; EnumDisplaySettingsA(info.szDevice, n, &mode); ++n)
    {
        display.modes.push_back({int32_t(mode.dmPelsWidth), int32_t(mode.dmPelsHeight),
                                 int32_t(mode.dmBitsPerPel), int32_t(mode.dmDisplayFrequency)});
        mode.dmDriverExtra = 0;
    }
    reinterpret_cast<std::vector<Demo::Display>*>(displays)->push_back(std::move(display));
    return TRUE;
}

} // namespace

std::vector<Demo::Display> SystemDisplays()
{
    std::vector<Demo::Display> displays;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&displays));
    return displays;
}

bool RunLauncherDialog()
{
    return RunLauncherDialog(SystemDisplays());
}

bool RunLauncherDialog(std::vector<Demo::Display> displays)
{
    Dialog state{Demo::LauncherModel(std::move(displays))};
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, DialogProc,
                    reinterpret_cast<LPARAM>(&state));
    return state.start;
}
