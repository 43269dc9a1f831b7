// SCN_SHIPS.h -- the ships and the sea structures: their movement, the
// radio aids they carry, their decks and wakes, and their models, built into
// display lists at start-up.
// Runs: main thread, with the context current.
#pragma once

// [SECTION] Ship slots and constants
// The slots of env.boat_*: the carrier, the frigate, and the two sea
// structures (orig, the four-column platform; opla, the three-legged one).
constexpr int SHIP_CARR = 0;
constexpr int SHIP_FRIG = 1;
constexpr int SHIP_ORIG = 2;
constexpr int SHIP_OPLA = 3;
// The wake slot of the user's aircraft on water.
constexpr int WAKE_USER = 4;
// Cruise speeds, m/s: the terrain query's moving deck uses the same.
constexpr float SHIP_CARR_SPEED = 15.0f;
constexpr float SHIP_FRIG_SPEED = 10.0f;
// The surface code a deck or helideck gives the ground contact (paved).
constexpr int SHIP_DECK_SURFACE = 107;

// [SECTION] The per-pass driver
// The ship movement, the aids, the decks, the models and the wakes, once in
// each terrain pass of a drawn frame (paused and in replay too). Does nothing
// off Earth.
// - The ships move (and the wakes take points and age) once per application
//   frame, whatever the number of projections: a call whose mnw.real_time has
//   not moved on since the last step draws but does not move.
// - A ship more than 2500 m inside the loaded region's edges steams at its
//   cruise speed and turns clockwise away from land and from the 6000 m
//   band along the edges; one nearer the edges (or outside) stands still.
// - The six ship aids, records 0 to 5 of vec_nav, go on their ships (with
//   fewer records the aids are left alone): all six in_reg 1; the carrier's
//   localizer, glide slope and DME (0 to 2) at deck light 30, the frigate's
//   (3 to 5) over its helicopter deck; localizer courses the carrier's
//   heading less 8 (wrapped into 0..360) and the frigate's heading, glide
//   slopes 4.00 degrees on them (400000 + course), DMEs 0.
// - While stg.draw_boats is on, every ship and structure inside the loaded
//   region tests its deck against the user's aircraft in every call, drawn or
//   not, so a parked aircraft stays on a deck the camera does not see.
// - Fog is left on or off as the caller had it (the map's pass has none).
void manage_ships();
// The same pass without a GL call, for a frame that draws no world (a test
// that leaves frames undrawn, EVENT_test_set_draw_every): the ships move,
// the aids go with them, the decks are tested and the wakes take their
// points and age, as in a drawn frame's pass; nothing is drawn.
void manage_ships_undrawn();

// [SECTION] Models
// Each model into the display list being compiled, with its own texture
// binds, colours and state switches.
void build_a_carr();
void build_a_frig();
void build_a_opla();
void build_a_orig();
// The landing aid's ball above its datum bar (m, -4 to 4) for the viewer at
// dxyz from 17 m over the carrier's reference point: 2 m per degree above
// the 4-degree glide path.
float carr_ball_offset(const float* dxyz);
// Inside the ship's transform: the list, then the lights (carrier: deck
// lights while runway lights are on, the landing aid's ball and datum bar
// always; frigate: the helideck lights while runway lights are on). x, z:
// the ship's position.
void draw_a_carr(float x, float z);
void draw_a_frig(float x, float z);
// Inside the translation to the structure: the list, then its lights while
// runway lights are on.
void draw_a_opla(float x, float y, float z);
void draw_a_orig(float x, float y, float z);

// [SECTION] Decks
// The user's aircraft against the ship's deck outlines, the ship at (x, z)
// on its heading: over the carrier's deck or sponsons (env.over_carr,
// env.surf_tex), catching and losing the arresting wire, standing on the
// catapult; over the frigate's helicopter deck (env.over_frig); over a
// structure's helideck (env.over_obs_this, env.obj_y_top at y + the deck's
// height). Nothing here clears a flag: the frame clears them per projection.
void carr_deck_test(float x, float z);
void frig_deck_test(float x, float z);
void opla_deck_test(float x, float y, float z);
void orig_deck_test(float x, float y, float z);

// [SECTION] Wakes
// One wake slot (SHIP_CARR, SHIP_FRIG or WAKE_USER; others do nothing): the
// ship or aircraft at (x, z) drawn at height y, its speed (m/s, below 1
// taken as 1) and heading (degrees). A ring of 30 points laid every 75, 50
// or 4 m, fading over 30 spacings of travel; the user's only on water.
void plot_wake(int slot, float x, float y, float z, float speed, float heading);

// [SECTION] Tables (read by tests and pictures)
constexpr int CARR_STATIONS = 52;
constexpr int CARR_LIGHTS   = 70;
constexpr int FRIG_STATIONS = 41;
extern float carr_pxyz[CARR_STATIONS][2][3];
extern float carr_lxyz[CARR_LIGHTS][3];
extern float frig_pxyz[FRIG_STATIONS][2][3];
// The three crane tips of orig (end of each 106 m boom).
extern const float orig_crane_tip[3][3];

// Back to the program's start: no motion step or wake step taken yet.
void SHIPS_test_reset_statics();
