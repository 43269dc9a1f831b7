// p_update.h -- the instrument panel pass: the instrument context, the
// dispatch of every instrument type to its drawer, and the engine helpers
// the drawers share.
// Runs: main thread, with the window's context current, inside the frame's
// drawing (between the drawing phases 16 and 17).
#pragma once

// Draws and hit-tests the instruments of the user's aircraft's panel in the
// current 2-D projection. The caller has set mnw.win_x, mnw.win_y to the
// panel's origin and the 2-D drawing state; they are the same on return,
// and the instrument context holds its outside values (ins_type -1,
// ins_size 1, the power flags avio_working(0)). Ends with the hover help.
void APP_update_panel();

// 1 when the flat panel is drawn into the 3-D scene as the cockpit's panel
// texture this frame: view 1500 or 1521, the panel not zoomed, no 3-D
// cockpit object shown, and the view turned away from straight ahead (1521
// always is). Draws nothing, changes nothing.
int plot_Tolv3D_cock();

// The engine an engine gauge of the current ins_type shows: advances
// *counter (wrapped over veh.num_engines) up to eight times until the
// engine suits the gauge's quantity; 0 when none does. Always 0 to 7.
int get_next_eng(int* counter);

// 1 when annunciator code 'code' (a bit per engine, 2^e for engine e) names
// engine 'engine' 0 to 7; 0 for any other engine, bit 256 names none.
int get_ann_code_eng(int code, int engine);

// Dispatches the current instrument context to the drawer of 'type' (one
// row per type 0 to 688). The counters are the pass's, reset by
// PANEL_reset_counters. A type outside 0 to 688 is the fatal alert "Bad
// instrument type!"; the pass itself never hands one over.
void PANEL_dispatch(int type);
// Resets the per-pass counters as the start of a pass does.
void PANEL_reset_counters();

// 1 while no hit test may answer: the panel is drawn for the 3-D cockpit's
// texture or the view shows no clickable flat panel. Set by each pass.
extern int is_3dc;

// Panel slots whose layout cannot be drawn (a non-finite size or position,
// which plug-ins may write at run time) are skipped; the first skip of
// each slot logs one line, later ones only count here.
extern int panel_skipped_slots;
