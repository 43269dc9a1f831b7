// hl_mnw.h -- the shell's start-up and shut-down, the display mode, the
// window with its OpenGL context, the interface canvas and the screens.
// Runs: main thread only.
// Writes: every global record at start-up (con mnw ren env atm nav msc stg
// net are zeroed), the logs cyc dat xer, the resource folders, the tables,
// g_OGL_inited, g_done.
#pragma once

#include <string>

// The program's start-up, shell half: logs, folders, worker pool, tables,
// resolution preferences, display mode, window and context, OpenGL probe,
// interface images, menus and language, movie, sound, speech, controllers,
// plug-ins. Called once, first thing in init_sim.
void MACIBM_init();
// Shut-down: 'save' 1 writes both preference files first (0 on the fatal
// path). Closes the devices, the worker pool, the display mode and the logs.
void MACIBM_finishup(int save);

// Display mode: on 1 switches to x_res_now x y_res_now x col_res_now when
// set_res_now asks for it (or reads the desktop's depth when it does not);
// on 0 goes back to the desktop's mode. 1 on success.
int MACIBM_setres(int on);
// Creates the window and its context and makes it current. 1 on success.
int MACIBM_getcontext();
// The canvas fields of mnw from the window size; 'scaled' 0 forces scale 1.
void set_pix_specs(int scaled);

// The screen switcher: the only way a screen opens or closes. Runs the
// actions of leaving the current screen and entering 'screen' (none for the
// alert, 996; opening the screen that is up runs both again), sets the
// window's size, title and place, clears the click, drag, wheel, text focus
// and open pop-up, and rebuilds the background texture. Screens: 0 flying,
// -1 the start-up picture, 2 to 24 settings, 991 about, 996 to 999 modal.
// The reason text only matters as "select airport" (start at the airport
// chosen on screen 2).
void MACIBM_startwind(int screen, const std::string& reason);
// Rebuilds the background texture (slot 352) from scratch_array: while
// flying after copying the current view's panel image into it. Does nothing
// before the window exists.
void MACIBM_update_back_texes();
// Rows of the background texture, from its bottom row up, in which every
// pixel is fully opaque (alpha 255), as the last rebuild found them while
// flying: the part of the window the flat panel hides wherever it is drawn
// at full alpha. 0 after a rebuild on a screen.
int32_t MACIBM_back_tex_opaque_rows();
// While slot 352 holds the picture MACIBM_update_back_texes loaded before
// the first screen: its rows, from the bottom up, without a wholly
// transparent pixel (the progress screen draws it with the alpha test, so
// these rows cover the window's pixels); else 0.
int32_t MACIBM_back_tex_solid_rows();
// Tests only: how many times MACIBM_update_back_texes has been called in
// this process, with or without a window.
int MACIBM_test_back_tex_calls();
