// Resource ids of KR420Uninst.exe.
#pragma once

#define IDR_MAINFRAME 128        // icon group: 32 x 32 and 16 x 16, 16 colours
#define IDD_UNINSTALL_DIALOG 102 // the confirmation dialog

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
