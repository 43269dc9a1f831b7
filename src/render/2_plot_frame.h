// 2_plot_frame.h -- one rendered frame: the projections of the world with
// their sky, light and fog, the panel copy into the cockpit texture, the
// two-dimensional part, and the overlay.
// Runs: main thread, with the window's context current.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

// Draws the whole frame while flying (no screen up): ren.elum_renders
// projections (taken 0 to 4; below 1 draws one), then the overlay once, and
// floors the manual-lighting factors at 0.75. Clears nothing: the sky stands
// in for the clear.
void WORLD_scene_all_cases();

// Tests only (a frame a test leaves undrawn, see EVENT_test_set_draw_every):
// what the frame's projections compute besides pixels, per projection: the
// contact flags moved on and cleared, the viewer, the sky's conditions, the
// light conditions, the cloud field, the ships' pass without its drawing
// (motion, aids, decks, wakes); then the floor of the manual-lighting
// factors. Not done: the panel pass (its clicks, knob drags and the snapping
// of the autopilot's targets), the overlay (the replay controls' and data
// output's clicks) and the other world passes, which find the hard object
// face under the aircraft (env.over_obs_this) and move and land the puffs.
void WORLD_scene_undrawn();

// One projection. Begins with the contact flags (env.surf_tex unless the
// terrain comes from the network, env.over_obs_this moved to over_obs_last),
// so a hard object face drawn in one projection is felt from the next.
void WORLD_scene_per_dome();

// The two-dimensional overlay over the finished projections, once a frame,
// in window pixels: plug-in phase 19 (0 suppresses steps through the data
// output and their mouse handling), the built-in overlay, phase 20, the
// night-vision static and the fade of the whole picture.
void WORLD_scene_2d_overlay();
// The replay controls across the window's top: readout, bar, knob, marks
// and the nine mode buttons. Writes only mnw.totl_time (clicks and drags on
// the bar or a mark) and mnw.replay_mode (presses).
void WORLD_replay_controls();
// Tests only: every drawing step of the overlay is noted as (what, x, y)
// while a hook is bound; a fresh start forgets the kept corners and fades;
// the fade strengths red-out, black-out, oxygen, glare.
void WORLD_overlay_test_record(void (*note)(const char* what, float x, float y));
void WORLD_overlay_test_reset();
void WORLD_overlay_test_fades(float out[4]);
// The overlay's and the replay controls' note of one drawing step.
void WORLD_overlay_note(const char* what, float x, float y);

// ren.elum_renders as the frame takes it: clamped to 0 to 4 (the settings
// screen's range), so a count from a preference file or a plug-in can never
// stall the frame. Below 1 still draws one projection.
int WORLD_elum_renders();

// The light conditions of a projection, after the sky state: the landing
// light spot (flt[0].lite_map, ren.plot_lan_litemap), the cloud shadow
// (ren.shadow_alpha, shadow_build_tex, shadow_final_tex) and the sun glare
// (ren.glare_rat).
void WORLD_light_conditions();

// Window rows, from the bottom, that this frame's flat panel covers with
// fully opaque pixels, so that the projections need not fill them: the
// background texture's opaque rows at the panel's scroll and interface
// scale, less a margin of four panel units. 0 whenever that is not certain:
// a screen is up, the view draws no flat panel or draws it into the cockpit
// texture, a weapon is tracked, the panel is see-through, a plug-in draws
// (it may skip the panel), or the panel does not span the window's width.
int32_t WORLD_rows_under_panel(bool panel_in_texture);

// The far radius of the sky and the projection from the visibility range:
// sqrt(3) x far_dis, at least 1852 m; the far clip lies at 1.05 times it.
float WORLD_far_mtr(float far_dis);

// The copy of the panel into the 1024 x 1024 cockpit texture, clipped to the
// texture and to the window: out = texture x, texture y, window x, window y,
// width, height (width or height 0: nothing to copy). The panel's canvas x 0
// is window pixel extra_sx; its scroll puts window row 0 at texture row
// scroll_pix.
void WORLD_panel_copy_rect(int32_t x_res, int32_t y_res, float extra_sx, float scroll_pix, int32_t out[6]);

// Tests only: the next projection is taken as the run's first (its lit-panel
// state is taken without a rebuild); the sky bodies and the aurora start
// afresh.
void WORLD_test_forget_lit_panel();
// Tests only: the projections fill the rows under the opaque panel too (the
// picture must not change).
void WORLD_test_fill_under_panel(bool on);
void WORLD_test_reset_sky();

// ---------------------------------------------------------------------------
// The sky
// ---------------------------------------------------------------------------

// The sky of one projection, drawn on the loaded perspective projection and
// rotation-only model-view: the dome, with ren.stars_are_vis the stars, sun,
// moon, halo, glare and aurora, then the horizon skirt. 'far_mtr' is the far
// radius (at least 1852), 'glare_elev_rat' the glare's elevation factor of
// the light conditions (0 at 2 degrees, 1 from 4 up). Leaves GL_LEQUAL.
void WORLD_plot_sky(float far_mtr, float glare_elev_rat);

// The shape of an aurora curtain, 0 to 1, from its half width dx, top
// height dy (metres) and fold position cx (0 to 1): fully shown for a fold
// within 0.2 to 0.8, a top at most 0.75 x 1759.4 m and dy / dx within 0.4 to
// 1.5. 0 for a curtain whose width or height is not above 0 or not finite.
float WORLD_aurora_shape(float dx, float dy, float cx);

// The turn between the region's local frame and the tangent frame of a point
// dlat, dlon (degrees, reference point minus point) from the region's
// reference point, as a quaternion (scalar first), for rot_quat. (1, 0, 0, 0)
// at the reference point itself.
void axis_shift_to_quat(float dlat, float dlon, float* q);

// ---------------------------------------------------------------------------
// Time per pass
// ---------------------------------------------------------------------------

// Seconds spent in each pass of the frames drawn since the last reset,
// summed; read by the benchmarks. Cleared only by WORLD_pass_times_reset.
// sky: the sky of every projection; terrain: the terrain pass; scene: the
// pass of dynamic objects and the planet; clouds: the cloud update; panel:
// the panel copy into the cockpit texture and the two-dimensional part;
// overlay: the overlay; windshield: the windshield effects, a part of the
// panel's time.
struct WORLD_pass_times_struct {
  double  sky_sec;
  double  terrain_sec;
  double  scene_sec;
  double  clouds_sec;
  double  panel_sec;
  double  overlay_sec;
  double  windshield_sec;
  int64_t frames;  // WORLD_scene_all_cases calls counted
  // Set by a benchmark: each pass waits for the GL to finish its drawing
  // before its time is read. A software renderer otherwise rasterizes at
  // the swap, and the pass times hold only the calls.
  bool finish_each_pass;
};
extern WORLD_pass_times_struct WORLD_pass_times;
// Clears the sums and the count; keeps finish_each_pass.
void WORLD_pass_times_reset();
