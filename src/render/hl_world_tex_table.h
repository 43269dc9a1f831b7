// hl_world_tex_table.h -- the 302 built-in images of the world start-up:
// runway markings, world images and the animated sea, one row each (slot,
// path, format code) in the order init_world_rendering loads them, and the
// slot layout rules the drawing code computes slot numbers with.
// Runs: compile time only; the table is a constant built from the layout
// functions below. The scenery kit's image generator includes this header
// too, so the images written and the images loaded never drift apart.
// Depends on nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------
// Slot layout
// ---------------------------------------------------------------------------

// Runway images come in asphalt/concrete pairs: the asphalt image at an odd
// slot, its concrete twin at the next one.
constexpr int32_t WTEX_RWY_BLAST       = 1;    // blast pad
constexpr int32_t WTEX_RWY_DIS1        = 3;    // displaced area, outer segment
constexpr int32_t WTEX_RWY_DIS2        = 5;    // displaced area, middle segments
constexpr int32_t WTEX_RWY_DIS3        = 7;    // displaced area, segment next to the threshold
constexpr int32_t WTEX_RWY_THR0        = 9;    // threshold, visual markings
constexpr int32_t WTEX_RWY_THR1        = 11;   // threshold, non-precision (and narrow precision)
constexpr int32_t WTEX_RWY_THR2        = 13;   // threshold, precision wider than 40 m
constexpr int32_t WTEX_RWY_LETTER_L    = 15;
constexpr int32_t WTEX_RWY_LETTER_C    = 17;
constexpr int32_t WTEX_RWY_LETTER_R    = 19;
constexpr int32_t WTEX_RWY_SPACE       = 21;   // designator segment without a letter
constexpr int32_t WTEX_RWY_SEMI        = 95;   // third segment after the threshold
constexpr int32_t WTEX_RWY_FDMK        = 97;   // fixed-distance marker
constexpr int32_t WTEX_RWY_TDZ1        = 99;   // touchdown zone, 12th and 14th segments
constexpr int32_t WTEX_RWY_TDZ2        = 101;  // touchdown zone, 8th and 10th segments
constexpr int32_t WTEX_RWY_TDZ3        = 103;  // touchdown zone, 4th segment
constexpr int32_t WTEX_RWY_TURN        = 105;  // surface codes 10 and 11
constexpr int32_t WTEX_RWY_PAVE        = 107;  // paved runway without markings
constexpr int32_t WTEX_RWY_SHOULDER_L  = 109;
constexpr int32_t WTEX_RWY_SHOULDER_R  = 111;
constexpr int32_t WTEX_RWY_LINE        = 113;  // remaining segments of a marked runway
constexpr int32_t WTEX_RWY_PAIRS       = 57;   // slots 1 to 114

// Single runway images.
constexpr int32_t WTEX_GRASS_LINE      = 115;  // then dirt, gravel, dry lakebed
constexpr int32_t WTEX_HELIPAD_ASPHALT = 119;  // then concrete, grass, dirt
constexpr int32_t WTEX_GRASS_THR1      = 123;  // then dirt, gravel, dry lakebed
constexpr int32_t WTEX_SKIDS           = 127;  // skid marks, modulated over the runway, clamped
constexpr int32_t WTEX_TAXILINE        = 241;

// Sea: 7 states of 16 frames each, slots 128 to 239.
constexpr int32_t WTEX_SEA_FIRST       = 128;
constexpr int32_t WTEX_SEA_STATES      = 7;
constexpr int32_t WTEX_SEA_FRAMES      = 16;

// Counts of the table below.
constexpr int32_t WTEX_RUNWAY_ROWS     = 128;
constexpr int32_t WTEX_WORLD_ROWS      = 62;
constexpr int32_t WTEX_SEA_ROWS        = WTEX_SEA_STATES * WTEX_SEA_FRAMES;  // 112
constexpr int32_t WTEX_ROWS            = WTEX_RUNWAY_ROWS + WTEX_WORLD_ROWS + WTEX_SEA_ROWS;  // 302
static_assert(WTEX_ROWS == 302, "built-in image count");

// The slot of a paired runway image: asphalt_slot is the odd slot of the
// pair; concrete 0 gives the asphalt image, 1 its concrete twin.
constexpr int32_t wtex_rwy_slot(int32_t asphalt_slot, int32_t concrete) {
  return asphalt_slot + (concrete ? 1 : 0);
}
// The asphalt slot of runway number n, 1 to 36 (the concrete one is + 1).
constexpr int32_t wtex_rwy_number_slot(int32_t n) { return 21 + 2 * n; }
// Sea state s (1 calm to 7 high), animation frame f (1 to 16).
constexpr int32_t wtex_sea_slot(int32_t s, int32_t f) { return WTEX_SEA_FIRST + 16 * (s - 1) + (f - 1); }
// Moon phase image n, 1 to 23 ("moon01" to "moon23").
constexpr int32_t wtex_moon_slot(int32_t n) { return 254 + n; }
// Aurora image k, 1 to 4 ("aurora_1" to "aurora_4").
constexpr int32_t wtex_aurora_image_slot(int32_t k) { return 287 + k; }
// Aurora curtain k, 0 to 3: the same slots counted from 0.
constexpr int32_t wtex_aurora_curtain_slot(int32_t k) { return 288 + k; }
// Balloon i, 0 to 3 ("balloon1" to "balloon4").
constexpr int32_t wtex_balloon_slot(int32_t i) { return 292 + i; }

// The folder of sea state s, 1 to 7, below "terrain:water:".
constexpr const char* WTEX_SEA_FOLDERS[WTEX_SEA_STATES] = {
    "1 Calm:", "2 Smooth:", "3 Slight:", "4 Moderate:", "5 Rough:", "6 Very Rough:", "7 High:"};

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

constexpr int32_t WTEX_PATH_MAX = 48;  // longest path 39 characters, with its NUL

// One built-in image. The path is relative to "Resources:bitmaps:" with ':'
// separators; flags is the texture manager's filter word: 0 RGB, 1 RGBA,
// 4 RGB with mipmaps, 5 RGBA with mipmaps.
struct wtex_row {
  int32_t slot;
  int32_t flags;
  char    path[WTEX_PATH_MAX];
};

namespace wtex_detail {

// A constant-evaluated text builder for the rows' paths.
struct path_buf {
  char    s[WTEX_PATH_MAX] = {};
  int32_t n                = 0;
  constexpr path_buf& add(const char* t) {
    while (*t) s[n++] = *t++;
    s[n] = 0;
    return *this;
  }
  constexpr path_buf& add_int(int32_t v, int32_t min_digits) {
    char    d[12] = {};
    int32_t k     = 0;
    do {
      d[k++] = char('0' + v % 10);
      v /= 10;
    } while (v > 0 || k < min_digits);
    while (k > 0) s[n++] = d[--k];
    s[n] = 0;
    return *this;
  }
};

// Not constexpr: reaching it while building the table is a compile error.
inline void row_count_mismatch() {}

struct builder {
  std::array<wtex_row, WTEX_ROWS> rows{};
  int32_t                         n = 0;
  constexpr void put(int32_t slot, int32_t flags, const path_buf& p) {
    wtex_row& r = rows[n++];
    r.slot      = slot;
    r.flags     = flags;
    for (int32_t i = 0; i < WTEX_PATH_MAX; i++) r.path[i] = p.s[i];
  }
  constexpr void put(int32_t slot, int32_t flags, const char* path) { put(slot, flags, path_buf{}.add(path)); }
  // One asphalt/concrete pair: asphalt first, then its twin.
  constexpr void pair(int32_t asphalt_slot, const char* name) {
    put(wtex_rwy_slot(asphalt_slot, 0), 0, path_buf{}.add("runways:asphalt:").add(name));
    put(wtex_rwy_slot(asphalt_slot, 1), 0, path_buf{}.add("runways:concrete:").add(name));
  }
  constexpr void number_pair(int32_t n) {
    put(wtex_rwy_number_slot(n), 0,
        path_buf{}.add("runways:asphalt:numbers:rway_").add_int(n, 1).add(".png"));
    put(wtex_rwy_number_slot(n) + 1, 0,
        path_buf{}.add("runways:concrete:numbers:rway_").add_int(n, 1).add(".png"));
  }
};

constexpr std::array<wtex_row, WTEX_ROWS> build_rows() {
  builder b;

  // Runway images: the pairs of slots 1 to 108 in slot order...
  b.pair(WTEX_RWY_BLAST, "rway_blas.png");
  b.pair(WTEX_RWY_DIS1, "rway_dis1.png");
  b.pair(WTEX_RWY_DIS2, "rway_dis2.png");
  b.pair(WTEX_RWY_DIS3, "rway_dis3.png");
  b.pair(WTEX_RWY_THR0, "rway_thr0.png");
  b.pair(WTEX_RWY_THR1, "rway_thr1.png");
  b.pair(WTEX_RWY_THR2, "rway_thr2.png");
  b.pair(WTEX_RWY_LETTER_L, "numbers:rway_L.png");
  b.pair(WTEX_RWY_LETTER_C, "numbers:rway_C.png");
  b.pair(WTEX_RWY_LETTER_R, "numbers:rway_R.png");
  b.pair(WTEX_RWY_SPACE, "numbers:rway_space.png");
  for (int32_t n = 1; n <= 36; n++) b.number_pair(n);
  b.pair(WTEX_RWY_SEMI, "numbers:rway_semi.png");
  b.pair(WTEX_RWY_FDMK, "rway_fdmk.png");
  b.pair(WTEX_RWY_TDZ1, "rway_tdz1.png");
  b.pair(WTEX_RWY_TDZ2, "rway_tdz2.png");
  b.pair(WTEX_RWY_TDZ3, "rway_tdz3.png");
  b.pair(WTEX_RWY_TURN, "rway_turn.png");
  b.pair(WTEX_RWY_PAVE, "rway_pave.png");
  // ...then the plain runway line before the shoulders...
  b.pair(WTEX_RWY_LINE, "rway_line.png");
  b.pair(WTEX_RWY_SHOULDER_L, "rway_shoulder_l.png");
  b.pair(WTEX_RWY_SHOULDER_R, "rway_shoulder_r.png");
  // ...the unpaved surfaces (with alpha) and their end segments...
  b.put(115, 1, "runways:grass:rway_line.png");
  b.put(116, 1, "runways:dirt:rway_line.png");
  b.put(117, 1, "runways:grav:rway_line.png");
  b.put(118, 1, "runways:lakebed:rway_line.png");
  b.put(123, 1, "runways:grass:rway_thr1.png");
  b.put(124, 1, "runways:dirt:rway_thr1.png");
  b.put(125, 1, "runways:grav:rway_thr1.png");
  b.put(126, 1, "runways:lakebed:rway_thr1.png");
  // ...the helipads, the skid marks and the taxi line.
  b.put(119, 0, "runways:asphalt:helipad.png");
  b.put(120, 0, "runways:concrete:helipad.png");
  b.put(121, 1, "runways:grass:helipad.png");
  b.put(122, 1, "runways:dirt:helipad.png");
  b.put(WTEX_SKIDS, 1, "runways:skids.png");
  b.put(WTEX_TAXILINE, 0, "runways:taxiline.png");

  // World images.
  b.put(331, 0, "world:maps:rad_land.png");
  b.put(332, 0, "world:maps:rad_water.png");
  b.put(333, 0, "world:maps:nrt_land.png");
  b.put(334, 0, "world:maps:nrt_water.png");
  b.put(335, 0, "world:maps:sec_land.png");
  b.put(336, 0, "world:maps:sec_water.png");
  b.put(337, 0, "world:maps:sec_colors.png");
  b.put(354, 1, "world:powerlines.png");
  b.put(314, 0, "world:cars.png");
  b.put(316, 4, "world:chute.png");
  b.put(313, 4, "world:movie.png");
  b.put(315, 0, "world:person.png");
  for (int32_t i = 0; i < 4; i++)
    b.put(wtex_balloon_slot(i), 4, path_buf{}.add("world:balloons:balloon").add_int(i + 1, 1).add(".png"));
  b.put(312, 0, "world:buildings:deck.png");
  b.put(311, 0, "world:buildings:surfaces.png");
  b.put(303, 5, "world:clouds:puff_cloud.png");
  b.put(304, 5, "world:clouds:puff_smoke.png");
  b.put(317, 5, "world:fire:fire.png");
  b.put(307, 5, "world:fire:flame_burner_fast.png");
  b.put(308, 5, "world:fire:flame_burner_slow.png");
  b.put(309, 5, "world:fire:flame_rocket_liq.png");
  b.put(310, 5, "world:fire:flame_rocket_sol.png");
  b.put(323, 4, "world:lites:landing_light.png");
  b.put(328, 5, "world:lites:sun_glow.png");
  // The light sprites: an atlas of soft cells that a reduced resolution
  // turns into hard-edged squares (at the lowest, 2 x 4 texels a cell).
  b.put(322, 5 | 32, "world:lites:lights.png");
  for (int32_t n = 1; n <= 23; n++)
    b.put(wtex_moon_slot(n), 1, path_buf{}.add("world:moon:moon").add_int(n, 2).add(".png"));
  for (int32_t k = 1; k <= 4; k++)
    b.put(wtex_aurora_image_slot(k), 5, path_buf{}.add("world:overlays:aurora_").add_int(k, 1).add(".png"));
  b.put(318, 5, "world:overlays:fence.png");
  b.put(324, 1, "world:overlays:ice.png");
  b.put(325, 1, "world:overlays:scratches.png");
  b.put(320, 5, "world:overlays:snow.png");
  b.put(327, 5, "world:overlays:static.png");
  b.put(321, 5, "world:overlays:wake.png");
  b.put(326, 5, "world:overlays:win_damage.png");

  // The sea, state by state, each state's frames in order: slot order.
  for (int32_t s = 1; s <= WTEX_SEA_STATES; s++)
    for (int32_t f = 1; f <= WTEX_SEA_FRAMES; f++)
      b.put(wtex_sea_slot(s, f), 4,
            path_buf{}.add("terrain:water:").add(WTEX_SEA_FOLDERS[s - 1]).add("sea").add_int(f, 2).add(".png"));

  // A row too many or too few stops the compile here.
  if (b.n != WTEX_ROWS) row_count_mismatch();
  return b.rows;
}

}  // namespace wtex_detail

// The 302 rows in load order: 128 runway rows, 62 world rows, 112 sea rows.
inline constexpr std::array<wtex_row, WTEX_ROWS> WTEX_TABLE = wtex_detail::build_rows();

static_assert(WTEX_TABLE[0].slot == 1 && WTEX_TABLE[WTEX_RUNWAY_ROWS - 1].slot == WTEX_TAXILINE);
static_assert(WTEX_TABLE[WTEX_RUNWAY_ROWS].slot == 331);
static_assert(WTEX_TABLE[WTEX_RUNWAY_ROWS + WTEX_WORLD_ROWS - 1].slot == 326);
static_assert(WTEX_TABLE[WTEX_ROWS - 1].slot == 239);
