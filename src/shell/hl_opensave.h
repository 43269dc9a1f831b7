// hl_opensave.h -- the in-simulator file dialog.
// Runs: main thread only.
#pragma once

#include <string>

// The program's own modal file picker, drawn in the window as screen
// 'open_save' (998 open, 999 save) over the listing of 'file_type' (0 every
// file). Codes 2, 8, 9, 10 and 11 open in their home folder (aircraft,
// situations, replays, logbooks, flight plans); any other code opens where
// the last listing left wrk_path. 'file' holds the name a save dialog
// offers. Runs frames of its own (MACIBM_event_proc) until the user takes a
// file or confirms a name (1, with the name in 'file' and the full path in
// 'path'), cancels (0), or another screen is opened meanwhile (0, and that
// screen stays). The screen that was current comes back after a choice or
// a cancel.
int dialog_opensave(int open_save, int file_type, std::string* file, std::string* path);
// The same for names kept in 500-character buffers; both are copied back
// whatever the result (so a cancel leaves them as they were).
int dialog_opensave(int open_save, int file_type, char* cfile, char* cpath);
