/*
 * Binds the about box to its template, IDD_ABOUTBOX, and leaves the rest to CDialog.
 */
#include "app/about_dlg.h"

#include "app/app_ids.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
