// Resource and control numbers of the launcher dialog, shared by the resource script and the code.
#pragma once

#define IDD_LAUNCHER 101
#define IDB_BANNER 1005
#define IDI_SALTMARSH 1
#define IDC_DISPLAY 1001
#define IDC_MODE 1002
#define IDC_ASPECT 1003
#define IDC_FULLSCREEN 1005
#define IDC_VSYNC 1006
