// Starting the driver package's control application, asking its running control panel to act,
// and the GUI type code that the driver package leaves for the plug-in.
#pragma once

#include <windows.h>

// The message id registered at load time ("{25CB91DC-741D-4279-890F-7FD4008A89A5}"); posted to the
// control panel's window with wParam 2 and lParam 0.
extern UINT g_cplNotifyMessage;
void InitCplNotifyMessage();

bool IsProcessor64();
// Mode 0: start the control application, else message the control panel; mode 2: message it.
bool LaunchControlPanel(int mode);
bool ReadGuiTypeCode(BYTE* byte0, BYTE* byte1, BYTE* byte2, BYTE* byte3);
void GetVendorCplDirectory(int selector, char (&folder)[MAX_PATH]);
void GetControlPanelFolder(int selector, int folderKind, char (&folder)[MAX_PATH]);
LSTATUS WriteShowTabValue(HKEY key, BYTE value);
