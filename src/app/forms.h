#pragma once

// The program's five windows, each created once at start-up in this order and
// alive until the end. A window reaches the others through these.
class TForm1;
class TConfigDlg;
class TInfoDlg;
class TWebDlg;
class TAboutDlg;

extern TForm1 *Form1;
extern TConfigDlg *ConfigDlg;
extern TInfoDlg *InfoDlg;
extern TWebDlg *WebDlg;
extern TAboutDlg *AboutDlg;
