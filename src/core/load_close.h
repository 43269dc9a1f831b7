// load_close.h -- a close (the window's close box, SIGINT, SIGTERM) seen
// while the program loads: between the start-up steps and inside the long
// loops of loading (planet data, images, objects, tiles, the wait for a
// region's worker), so that a close ends the program within a second
// wherever it is, not at the first frame after loading.
// Runs: main thread; on a worker the check does nothing.
// Reads: g_done, the platform's pending close. Writes: nothing.
#pragma once

// Thrown by LOAD_check_close. WinMain catches it and shuts down as after
// the last frame, except that a preference file not yet read is not
// written (it would overwrite the user's with defaults).
struct TolvLoadClosed {};

// Watching is on while WinMain runs (it switches it); off, the check does
// nothing, so code that runs the loaders on its own is never ended by it.
void LOAD_watch_close(bool on);

// Throws TolvLoadClosed when watching, on the main thread, and a close waits
// for the next drain (a signal taken, the close box) or g_done is set (an
// alert or a frame took the close). The window system is looked at no more
// than every 20 ms, so a loop may call this for every row or object.
void LOAD_check_close();

// As LOAD_check_close, asking the window system now: for a step that failed
// and may have failed because a close came (the window's making).
void LOAD_check_close_now();
