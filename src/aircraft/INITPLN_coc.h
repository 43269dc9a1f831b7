// INITPLN_coc.h -- what the user's aircraft brings to the cockpit: the panel
// image of each view with its instruments, the panel's scroll stops, the 3-D
// cockpit's mask, the instruments' overlay textures, and the sound set.
// Runs: main thread, with the OpenGL context current, at the end of each load
// of slot 0 (the load sequence is the only caller).
#pragma once

// Panel images of the nine cockpit views (0 forward, 1 to 7 the side and rear
// views, 8 the lit forward panel) into cockpit_array, ren.view_bmp_avail, the
// scroll stops of zoom, the instruments and HUD of the design moved down by
// the height of a panel image taller than 768 rows, the mask of the 3-D
// cockpit (texture slot 346), and the instruments' overlays by day and lit
// (slots 647 and 1848 + 300 x layer + slot). The forward panel always loads
// from somewhere: the program's default of the cockpit kind at the latest,
// whose absence is the texture manager's fatal alert.
void load_cockpit_images();
// Adds to the list the images load_cockpit_images will read (texman.h,
// "Decoding ahead"): each view's panel, the instruments and the overlays, in
// its order. Looks files up; reads none.
struct TexAheadList;
void cockpit_images_ahead(TexAheadList* list);
// Queue on the worker pool the decodes of the user's aircraft's images, in
// their loads' order: its textures (load_plane_geo) as soon as its file is
// read, then its cockpit's added to them before the model is built, so that
// the pool decodes them meanwhile; load_cockpit_images, the last to load
// any, frees what no load took.
void decode_users_aircraft_textures_ahead();
void decode_users_cockpit_images_ahead();

// Fills the sound slots of the user's aircraft: the engine, propeller and
// starter slots 0 to 23 by the kinds of its engines and propellers (a slot
// with no sound of its kind keeps what it held), then the fixed slots 24 to
// 72 and 222.
void load_cockpit_sounds();

// The instrument type of panel slot 'slot' of the user's aircraft, -1 for an
// empty slot and for a type outside the catalogue (which the caller logs).
int coc_ins_type(int slot);
