// Common dialogs: the open and save file dialogs and the folder browser, in the shape the
// editor's file selector fills them, answered by the installed provider (provider.h).
// Texts (titles, filter descriptions) are CP1252; paths are the file system's bytes and may
// use '\' or '/' as separators; chosen paths come back with '/'.
#pragma once

#include "platform/types.h"

enum {
  PF_OFN_OVERWRITEPROMPT = 0x00000002,
  PF_OFN_HIDEREADONLY = 0x00000004,  // there is no read-only box to hide
  PF_OFN_PATHMUSTEXIST = 0x00000800,
  PF_OFN_FILEMUSTEXIST = 0x00001000,
};

// The extended errors of a dialog call; 0 after a choice or a plain cancel.
enum {
  PF_CDERR_STRUCTSIZE = 0x0001,
  PF_CDERR_INITIALIZATION = 0x0002,
  PF_CDERR_MEMALLOCFAILURE = 0x0009,
  PF_FNERR_INVALIDFILENAME = 0x3002,
  PF_FNERR_BUFFERTOOSMALL = 0x3003,
  PF_CDERR_DIALOGFAILURE = 0xFFFF,
};

struct PF_OPENFILENAME {
  PF_HWND hwndOwner;
  // Pairs of zero-terminated texts, a description and its patterns separated by ';', ended
  // by an empty text ("Text (*.txt)\0*.txt\0\0").
  const char *lpstrFilter;
  PF_UINT nFilterIndex;  // from 1; the filter in use is written back
  char *lpstrFile;       // in: the proposed name (or a path); out: the chosen full path
  PF_UINT nMaxFile;      // bytes of lpstrFile
  const char *lpstrInitialDir;
  const char *lpstrTitle;  // null: the dialog's own title
  PF_UINT Flags;
};

// 1 when a file was chosen (its full path in lpstrFile), 0 otherwise; the extended error
// then tells a cancel (0) from a failure. A chosen path that does not fit lpstrFile is
// refused with FNERR_BUFFERTOOSMALL and leaves the buffer as it was (never a cut path).
PF_BOOL pf_get_open_file_name(PF_OPENFILENAME *ofn);
PF_BOOL pf_get_save_file_name(PF_OPENFILENAME *ofn);
PF_UINT pf_comm_dlg_extended_error(void);

enum {
  PF_BIF_RETURNONLYFSDIRS = 0x0001,  // every folder here is a file-system folder
};

struct PF_BROWSEINFO {
  PF_HWND hwndOwner;
  char *pszDisplayName;   // 260 bytes: receives the chosen folder's own name
  const char *lpszTitle;  // the prompt (CP1252)
  PF_UINT ulFlags;
  // The folder selected at the start (file-system path); this takes the place of the
  // selection a browser callback would make when the dialog starts.
  const char *pszSelection;
};

// The chosen folder as an item list, null when cancelled or failed. Its path comes from
// pf_sh_get_path_from_id_list; it is freed with pf_co_task_mem_free.
struct PF_ITEMIDLIST;
PF_ITEMIDLIST *pf_sh_browse_for_folder(const PF_BROWSEINFO *info);
// The list's folder into path (260 bytes); 0 when it does not fit (path left empty).
PF_BOOL pf_sh_get_path_from_id_list(const PF_ITEMIDLIST *list, char *path);
void pf_co_task_mem_free(PF_ITEMIDLIST *list);
