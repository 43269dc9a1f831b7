// pln_build_geo.h -- the drawable model of an aircraft slot: wing and blade
// surfaces, normals, paint coordinates, the aircraft's textures and its
// shadow image, built once when the aircraft loads; and the small helpers the
// drawing shares with it.
// Runs: main thread, at aircraft load (never per frame). Reads veh, flt
// (wing sines and cosines), afl, mnw.tex_res. Writes veh[p] (the model),
// the texture slots of aircraft p, scratch_array (the shadow image).
#pragma once

// [SECTION] Helpers
// The length sqrt(x^2 + y^2 + z^2) of a vector, in single precision.
float pythag(float x, float y, float z);
// The largest of three.
float fltmax3(float a, float b, float c);
// The texture slot of paint image t (0 the first, 1 the second) of aircraft
// p, by day (lit 0) or night-lit (lit 1): 362 + lit + 2t + 4p.
int tex_p_en(int lit, int t, int p);

// The chord of control surface 'control' of wing slot en of aircraft p at
// span position el (in elements from the root, a fraction inside an element)
// as a fraction of the wing's local chord there. Codes: 1, 2 ailerons,
// 3, 4 spoilers, 5 yaw brake, 6 and 24 elevators, 7, 8 rudders, 9, 10 flaps,
// 12 speed brake; any other code gives 0. The surface's own chord runs
// linearly between its root end (its _elR element, _cratR of the wing chord
// there) and its tip end (_elT, _cratT), extrapolated outside them; the mean
// of the two end chords when both ends are the same element. A wing without
// chord at el gives 0.
float control_crat(int p, int en, float el, int control);

// [SECTION] The build
// Builds the model of aircraft slot p (0 to 9) from its loaded design, in
// this order: wing and blade points with their hinge axes, normals of the
// present parts and weapons, paint coordinates, textures, shadow image and
// size_x, size_z, size_tot. Parts that are absent (or failed) keep what
// their records held.
// - load_tex 1 (the loader's call) loads the textures and hands the shadow
//   image to slot 278 + p; it needs the OpenGL context.
// - load_tex 0 does everything but OpenGL: no texture slot is touched, and
//   the shadow image is left in scratch_array (pixDIM x pixDIM RGBA, row j
//   at pixel j * pixDIM, pixDIM from shadow_pix_dim()).
// - dump_start and touch_up are accepted and have no effect.
// Bodies of fewer than 2 stations get no normals, paint coordinates or
// shadow; each such body writes one line to the build-up log.
void load_plane_geo(int load_tex, int dump_start, int touch_up, int p);
// Adds to the list (shell/texman.h, "Decoding ahead") the images the
// textures' load of slot p will read first: the paint images by day and lit,
// the largest. The small ones after them (propeller disc, flames, legacy
// panel layers, weapons) are left to their loads.
struct TexAheadList;
void aircraft_textures_ahead(int p, TexAheadList* list);

// The side of the shadow image in pixels: 512 times the texture scale,
// truncated (512 at full resolution), at least 1.
int shadow_pix_dim();
