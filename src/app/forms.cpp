/*
 * Defines the shared window pointers, null until start-up code assigns them.
 */
#include "forms.h"

TForm1 *Form1 = nullptr;
TConfigDlg *ConfigDlg = nullptr;
TInfoDlg *InfoDlg = nullptr;
TWebDlg *WebDlg = nullptr;
TAboutDlg *AboutDlg = nullptr;
