// pln_plot.h -- drawing the aircraft and the moving scene objects: one whole
// aircraft with its shadow, parts, doors, lights, discs and flames; the
// point lights that ships and sea structures share; and what the frame and
// the panel ask of it.
// Runs: main thread, with the drawing.
#pragma once

// 1 when the user's aircraft's cockpit object is drawn in the current view
// and replaces the flat 2-D panel (it carries the panel as a texture), else
// 0: never in views 1514, 1525, 1526 and 1542, without a cockpit model for
// the view, above cockpit scale 1, or where veh[0].plot_OBJ7_cock of the view
// kind is 0; in the forward view looking exactly ahead only with
// plot_OBJ7_cock_exact_fwd. No side effects.
int plot_OBJ7_cock();

// Once per projection after the terrain pass: explosions, fires, vehicles,
// balloons, clouds and smoke, the flight path, the lines and the rain; in
// inside views last the cockpit-scale pass (the 3-D cockpit and the quad
// with the panel texture). The least form draws nothing.
void APP_3D_scenery();

// [SECTION] One aircraft
// Draws aircraft slot p (0 to 9). ren_type 0: the lights only (and for
// slot 0 the cockpit object and the force display), in the world frame;
// 1: everything, in the world frame; 2: everything, the current matrix
// already in the aircraft's frame (the shadow still lands where mode 1 puts
// it). Nothing in view 1542. Leaves the matrix stack as found, front faces
// clockwise and face culling on; the other enables as the last pass set them.
void plot_plane_3D(int p, int ren_type);

// Aircraft p with its weapons inside the interface rectangle x1, y1 to
// x2, y2 (canvas units of the current screen), in an orthographic view of
// its own: the half-width veh[p].size_tot / zoom.Preq_zoom across, the
// height in the rectangle's proportion, the gear shown down and the tyres
// unloaded (the aircraft's own gear is put back). dob_x and dob_y are pulled
// into +-(size_tot + 2 half-widths), dob_z set in front of the eye; the
// aircraft turns about its centre of gravity. On return the interface's
// full-window projection, an identity model-view and no scissor test.
void plot_plane_2D(float x1, float y1, float x2, float y2, int p);

// One part (0 to 94) of aircraft p inside the aircraft's frame: propeller
// blades 0-7 (only at 15 rad/s or slower), wings 8-55 with their moving
// surfaces and plates, bodies 56-84, gear legs 85-94 with strut, fairing and
// tyres. want_lite_tex asks for the night-lit paint on unit 1.
void plot_plane_part(int p, int en, int want_lite_tex);
// Binds paint t (0, 1) of aircraft p on unit 0 in the lit, blended state and,
// when wanted and the aircraft has one and the additive mode is offered, its
// night-lit image added on unit 1. 'en' is not used.
void bind_plane_texes(int p, int en, int t, int want_lite_tex);

// Heading, pitch and roll (degrees) of attachment code con (1-24) on wing
// prt + 8 of aircraft p; 0 for codes that do not turn that axis.
float att_psi(int p, int prt, int con);
float att_the(int p, int prt, int con);
float att_phi(int p, int con);

// [SECTION] What the model does not hold (aircraft axes, metres, degrees)
// Flame of engine en (-1: none, no rotor-tip turn) with texture slot tex.
void plot_flame(int tex, int p, int en, float x, float y, float z, float vert, float side, float proprot, float len,
                float rad, float brt);
// A plate of wing en between stations s and s+1, hinged at section point
// fr_1 (fractional), reaching one point in direction dir, turned ang.
void plot_sbrk(int p, int en, int s, float fr_1, int dir, float ang);
// One normal and four textured vertices inside the caller's GL_QUADS. A
// rectangle flat in x or y takes the middle of its texture range that way.
void plot_side(const float* xyz1, float s1, const float* xyz2, float t1, const float* xyz3, float s2,
               const float* xyz4, float t2, int is_door);
// Tyre of gear en of aircraft p centred at (xc, yc, zc).
void plot_tire(int p, int en, float xc, float yc, float zc);
// A force or velocity arrow of the diagnostic force view (aircraft 0). An
// element of zero area draws none.
void plot_force(float x, float y, float z, float fx, float fy, float fz, int en, int el, char is_velocity);

// [SECTION] Point lights
// The light sprite cells of util_point_lite_draw.
constexpr int LITE_CELL_GLOW  = 0;
constexpr int LITE_CELL_FLARE = 1;
// Set-up for one lit object at (x, y, z) with its attitude (degrees):
// textured sprites (1) or GL points (0, a point batch opened).
void prep_lites(float x, float y, float z, float phi, float the, float psi, int textured);
// One light at xyz in the lit object's frame: colour r, g, b, alpha a times
// a factor 0.5..1 fixed by seed; size factor (pixels in point mode); cell
// LITE_CELL_GLOW or LITE_CELL_FLARE; pool: the ground splash within 387 m;
// toward_eye: the sprite drawn this far (m) nearer along the line of sight,
// at most half the way, over the same pixels (a light at the edge of a
// surface that must not hide it).
void util_point_lite_draw(const float* xyz, float r, float g, float b, float a, float size, int seed, int cell,
                          int pool, float toward_eye = 0);
// After the last light of a point-mode object: closes the batch, point size 1.
void util_point_lite_end();
// Inside the terrain pass, after the ships: every other aircraft with its
// weapons, parachute and light halos. The least form draws nothing.
void plot_airplanes();

// [SECTION] Weapons and chute
// (pln_weapons.cpp)
// Puts weapon w (0 to 23) of aircraft p on its attachment: mounting angles
// (a gun aimed with the yoke while guns are armed), the attachment's own
// deflection, attitude in aircraft and world axes, world position, the
// aircraft's velocity and rates, the attitude quaternion.
void attach_weapon(int p, int w);
// Weapon w (0 to 23) of aircraft p where it hangs or flies: its body, up to
// four fin pairs and, once released, its drag chute. World view matrix
// current.
void plot_weapon(int p, int w);
// The drag chute from the attachment point 'xyz' (local metres) along the
// direction 'vec' (world axes, unit), of 'area' square metres, deployed 'rat'
// (0 to 1): the lines pay out over the first half, the canopy opens over the
// second.
void plot_chute(const float* xyz, const float* vec, float area, float rat);
