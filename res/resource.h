// Resource ids of KR420Uninst.exe.
#pragma once

#define IDR_MAINFRAME 128        // icon group: 32 x 32 and 16 x 16, 16 colours
#define IDD_UNINSTALL_DIALOG 102 // the confirmation dialog, in each language of res/lang/

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The texts of the boxes, in the string table of each language (res/lang/).
#define IDS_CAPTION 1               // T: the dialog's caption and every box's
#define IDS_REMOVED 2               // M1
#define IDS_REMOVED_RESTART 3       // M2
#define IDS_NOT_INSTALLED 4         // M3
#define IDS_NOT_REMOVED 5           // M4's header
#define IDS_NOT_REMOVED_ADVICE 6    // M4's advice
#define IDS_PARTLY_REMOVED 7        // M5's header
#define IDS_PARTLY_REMOVED_ADVICE 8 // M5's advice
#define IDS_ITEM 9                  // the mark before each item M4 and M5 name
#define IDS_MORE_LEFT_FORMAT 10     // the count of those not named, a %u format
#define IDS_USAGE 11                // the switches and the exit codes (/?)
