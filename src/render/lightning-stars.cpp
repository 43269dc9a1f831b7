// lightning-stars.cpp -- lightning strikes in storm clouds, with their
// thunder and flash; the star catalogue read into ten magnitude lists and
// drawn as twinkling points.
// Runs: main thread, context current. ligt_class::build once per frame from
// the sky colours; star_build at start-up and each planet switch; star_plot
// and ligt_class::plot in the sky and cloud passes of each projection.
// Reads: mnw (pulse, times), atm, con, env, ren, clou (parcel grid), xcam,
// col_rgb[89], randrat, the catalogue "astro.dat". Writes: ligt, star (its
// list ids), sound slot 29.

#include "render/lightning-stars.h"

#include <cmath>
#include <string>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/mem_map.h"
#include "core/terrain_query.h"
#include "devices/sound.h"
#include "platform/sys_platform.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "scenery/io_dsf.h"
#include "shell/HL_GRAPH.h"

// The runtime generator's range: every draw is scaled by its top, 32767.
static constexpr float LIGT_RAND_TOP = 32767.0f;

// ===========================================================================
// Lightning
// ===========================================================================

bool ligt_class::in_prog() const { return strike_stop_time > mnw.totl_time; }

// A candidate strike at distance D (m) and bearing beta (radians, from
// north through east) from the viewer starts only where the cloud over it
// is dense: the mean density of the 180 parcels from the primary layer's
// base 20 layers up, one parcel round the candidate, above 0.5.
static bool ligt_in_dense_cloud(float X, float Z, float base_msl) {
  const int i = clou.ret_parcel_i(X);
  const int j = clou.ret_parcel_j(base_msl);
  const int k = clou.ret_parcel_k(Z);
  float     sum = 0.0f;
  for (int di = -1; di <= 1; di++)
    for (int dj = 0; dj < 20; dj++)
      for (int dk = -1; dk <= 1; dk++)
        sum += clou.parcel_rho_ijk(clou_class::CLOU_intlim(i + di, 0, CLOU_PARCELS_I - 1),
                                   clou_class::CLOU_intlim(j + dj, 0, CLOU_PARCELS_J - 1),
                                   clou_class::CLOU_intlim(k + dk, 0, CLOU_PARCELS_K - 1));
  // The sum over 18 rather than 180: a tenth of the parcels full is enough.
  return sum / 18.0f > 0.5f;
}

void ligt_class::build() {
  // A new strike: on the 2 Hz pulse, in a storm above freezing at sea level,
  // when none is in progress.
  if (mnw.puff05 && atm.tstm_set > 0.0f && con.sl_T_cel > 0.0f && mnw.totl_time > strike_stop_time) {
    const float D    = (float)SYS_rand() * 50000.0f / LIGT_RAND_TOP + 0.01f;
    const float beta = (float)SYS_rand() * 2.0f * con.pi / LIGT_RAND_TOP;
    const float X    = ren.view_xyz[0] + D * std::sin(beta);
    const float Z    = ren.view_xyz[2] - D * std::cos(beta);
    const int   layer = atm.prim_layer < 0 ? 0 : (atm.prim_layer >= ATM_CLD_LAYERS ? ATM_CLD_LAYERS - 1 : atm.prim_layer);
    const float base  = atm.base_h_MSL[layer];
    if (ligt_in_dense_cloud(X, Z, base)) {
      strike_distance_mtr = D;
      const float g       = return_terrain_y(X, Z, 26);
      // The first channel leaves the cloud 200 m above its base, at the
      // region's local height of that elevation over (X, Z).
      double lat, lon, ele;
      xdob_latlonel_with_xyz(&lat, &lon, &ele, X, 0.0, Z);
      float sx, sy, sz;
      xyz_with_latlonel(&sx, &sy, &sz, lat, lon, (double)base + 200.0);
      const float* start[3] = {nullptr, strike_xyz[0][133], strike_xyz[1][133]};
      for (int ch = 0; ch < 3; ch++) {
        float(*pt)[3] = strike_xyz[ch];
        if (ch == 0) {
          pt[0][0] = X, pt[0][1] = sy, pt[0][2] = Z;
        } else {
          pt[0][0] = start[ch][0], pt[0][1] = start[ch][1], pt[0][2] = start[ch][2];
        }
        // 200 points down to the ground on average, each step wandering up
        // to half a step to either side.
        const float s = (pt[0][1] - g) / 200.0f;
        for (int p = 1; p < 200; p++) {
          const float u = (float)SYS_rand() / LIGT_RAND_TOP;
          const float v = (float)SYS_rand() / LIGT_RAND_TOP;
          const float w = (float)SYS_rand() / LIGT_RAND_TOP;
          pt[p][0]      = pt[p - 1][0] + s * (u - 0.5f);
          pt[p][1]      = pt[p - 1][1] - s * (v + 0.5f);
          pt[p][2]      = pt[p - 1][2] + s * (w - 0.5f);
        }
      }
      strike_stop_time = mnw.totl_time + 0.4f + (float)SYS_rand() * 0.4f / LIGT_RAND_TOP;
      // Thunder with the flash inside 10 nm, at full level inside 3 nm.
      const float q = 3.0f * con.nmtomtrs / D;
      if (q > 0.3f) {
        const float lvl = q < 1.0f ? q : 1.0f;
        soun.SOUND_set(29, lvl, lvl);
      }
    }
  }

  // The flicker: a fresh random level each frame, full until the last
  // 0.2 s of the strike, then fading linearly to nothing.
  strike_alpha = 0.0f;
  if (mnw.totl_time < strike_stop_time) {
    const float r = (float)SYS_rand() / LIGT_RAND_TOP;
    const float f = clamp01(1.0f - 5.0f * (mnw.totl_time - (strike_stop_time - 0.2f)));
    strike_alpha  = r * f;
  }
}

float ligt_class::brt_rat_view() const {
  const int   pl  = env.planet == 1 ? 1 : 0;
  float       V   = atm.vis_sky + 5.0f * con.nmtomtrs;
  const float lim = max_vis_ter_mtrs[pl];
  V               = V > lim ? lim : (V > 0.0f ? V : 0.0f);  // NaN reads 0
  if (V == 0.0f) return 0.5f * strike_alpha;
  const float b = strike_alpha * (1.0f - strike_distance_mtr / V);
  return b > strike_alpha ? strike_alpha : (b > 0.0f ? b : 0.0f);
}

void ligt_class::plot() const {
  if (!(strike_alpha > 0.0f)) return;
  if (!xcam.SphereInView(strike_xyz[0][0][0], strike_xyz[0][0][1], strike_xyz[0][0][2], 1000.0)) return;
  // Unlit, untextured, blended over everything: no fog, no depth.
  OGL_setstate(1, 0, 3, 5, 9, 11);
  // A wide faint glow narrowing to a bright core.
  static const struct {
    float width_px, alpha_rat;
  } passes[4] = {{12.0f, 0.05f}, {6.0f, 0.15f}, {3.0f, 0.3f}, {1.0f, 0.6f}};
  for (const auto& ps : passes) {
    glLineWidth(ps.width_px);
    OGL_setcolorINDEX(89, ps.alpha_rat * strike_alpha);
    for (int ch = 0; ch < 3; ch++) {
      glBegin(GL_LINE_STRIP);
      for (int p = 0; p < 200; p++) glVertex3fv(strike_xyz[ch][p]);
      glEnd();
    }
  }
  glLineWidth(1.0f);
}

// ===========================================================================
// The star catalogue
// ===========================================================================

// One number of the catalogue: spaces skipped, the token running to the
// next space, LF or CR, which is consumed. '-' makes it negative, '+'
// positive, '.' starts the decimals, and any other byte is a digit worth
// its code minus 48. Digits gather in double: a long token loses precision
// but never overflows an integer. At the end of the data it reads 0.
// *ended_line: the token ended at a line end (or at the end of the data).
static double star_number(const unsigned char* d, int* cur, int len, bool* ended_line) {
  int c = *cur;
  while (c < len && d[c] == ' ') c++;
  bool   neg = false, point = false;
  int    decimals = 0;
  double n        = 0.0;
  for (; c < len; c++) {
    const unsigned char b = d[c];
    if (b == ' ' || b == '\n' || b == '\r') break;
    if (b == '-') neg = true;
    else if (b == '+') neg = false;
    else if (b == '.') point = true;
    else {
      n = n * 10.0 + (double)((int)b - 48);
      decimals += point ? 1 : 0;
    }
  }
  *ended_line = c >= len || d[c] != ' ';
  if (c < len) c++;
  *cur = c;
  static constexpr double pow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double v = decimals < 16 ? n / pow10[decimals] : n / std::pow(10.0, decimals);
  return neg ? -v : v;
}

// The magnitude each band from the second on starts at.
static constexpr double STAR_BAND_FROM[STAR_BANDS - 1] = {1.5, 3.0, 4.0, 5.0, 6.0, 6.5, 7.0, 7.5, 8.0};

int STAR_read_catalogue(const unsigned char* d, int c, int len, star_sink* out) {
  static constexpr double HOURS_TO_RAD = 360.0 / 24.0 * M_PI / 180.0;
  static constexpr double DEG_TO_RAD   = M_PI / 180.0;
  double                  prev         = -999.9;
  bool                    open         = false;
  int                     stars        = 0;
  auto                    open_band    = [&](int band) {
    if (open) out->end_band();
    out->open_band(band);
    open = true;
  };
  if (c < 0) c = 0;
  // The data ends at "99" on a line of its own; the look-ahead stays inside it.
  while (c < len && !(c + 2 < len && d[c] == '9' && d[c + 1] == '9' && (d[c + 2] == '\r' || d[c + 2] == '\n'))) {
    bool         eol = false;
    const double ra  = star_number(d, &c, len, &eol) * HOURS_TO_RAD;
    const double dec = star_number(d, &c, len, &eol) * DEG_TO_RAD;
    const double m   = star_number(d, &c, len, &eol);
    // The rest of the line is the star's name, not read. When the magnitude
    // ended the line, the cursor already stands on the next one.
    if (!eol)
      while (c < len && !TXT_MAP_is_eol(d[c])) c++;
    TXT_MAP_finish_line(d, &c, len);

    if (prev < -999.0) open_band(0);
    for (int t = 0; t < STAR_BANDS - 1; t++)
      if (prev < STAR_BAND_FROM[t] && m >= STAR_BAND_FROM[t]) open_band(t + 1);

    if (ra > 2.0 * M_PI) {
      // The closing line: ends the last band, adds no star.
      if (open) out->end_band();
      open = false;
    } else if (open) {
      const double x = -STAR_SPHERE_MTR * std::sin(ra) * std::cos(dec);
      const double y = -STAR_SPHERE_MTR * std::cos(ra) * std::cos(dec);
      const double z = -STAR_SPHERE_MTR * std::sin(dec);
      // A star whose numbers are no numbers has no place to be drawn.
      if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        out->star((float)x, (float)y, (float)z);
        stars++;
      }
    }
    prev = m;
  }
  if (open) out->end_band();
  return stars;
}

int STAR_read_mapped(TolvMappedFile* file, const unsigned char* d, star_sink* out) {
  int c = 0, len = 0;
  if (!MAP_check_file(FTYPE_ANY, file, d, &c, &len, "740")) return -1;
  return STAR_read_catalogue(d, c, len, out);
}

// The reader's output compiled into display lists.
namespace {
class star_list_sink : public star_sink {
public:
  int32_t ids[STAR_BANDS] = {};
  void    open_band(int band) override {
    // A band opened twice (magnitudes out of order) keeps its later list.
    if (ids[band] != 0) glDeleteLists((GLuint)ids[band], 1);
    ids[band] = (int32_t)glGenLists(1);
    compiling = ids[band] != 0;
    if (compiling) glNewList((GLuint)ids[band], GL_COMPILE);
  }
  void end_band() override {
    if (compiling) glEndList();
    compiling = false;
  }
  void star(float x, float y, float z) override {
    if (compiling) glVertex3f(x, y, z);
  }

private:
  bool compiling = false;
};
}  // namespace

void star_class::star_build() {
  std::string path = (env.planet == 1 ? mar_path : ear_path) + "astro.dat";
  set_dir_chars(path);
  unsigned char* d = nullptr;
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &d, STAR_FILE_MAX_BYTES);
  if (file.too_large()) IO_log_too_large("star_build", path, (long long)file.too_large(), (long long)STAR_FILE_MAX_BYTES);
  star_list_sink lists;
  if (STAR_read_mapped(&file, d, &lists) < 0) return;  // no catalogue: the sky keeps its stars
  // The new lists take the place of the old, which go; a band the new
  // catalogue does not reach is left without stars.
  for (int b = 0; b < STAR_BANDS; b++) {
    if (DL_stars[b] != 0) glDeleteLists((GLuint)DL_stars[b], 1);
    DL_stars[b] = lists.ids[b];
  }
}

void star_class::forget_lists() {
  for (int32_t& id : DL_stars) id = 0;
}

// ===========================================================================
// The star field
// ===========================================================================

// Per band: colour (faint stars bluer), and the offset o of its visibility
// amp + o (the brightest bands stay at full strength at sea level).
static const struct {
  float rgb[3];
  float vis_offset;
} star_band[STAR_BANDS] = {
    {{1.0f, 1.0f, 0.92f}, 1.0f},   {{1.0f, 1.0f, 0.96f}, 1.0f},   {{1.0f, 1.0f, 1.0f}, 0.7f},
    {{1.0f, 1.0f, 1.0f}, 0.4f},    {{1.0f, 1.0f, 1.0f}, 0.1f},    {{0.96f, 0.96f, 1.0f}, -0.2f},
    {{0.92f, 0.92f, 1.0f}, -0.2f}, {{0.88f, 0.88f, 1.0f}, -0.2f}, {{0.84f, 0.84f, 1.0f}, -0.2f},
    {{0.8f, 0.8f, 1.0f}, -0.2f},
};
static_assert(sizeof(star_band) / sizeof(star_band[0]) == STAR_BANDS, "one entry per band");

void star_class::star_plot(float a, float b) {
  OGL_setstate(1, 0, 3, 5, 9, 11);

  // The thinner the air above, the more faint stars show: amp from 0 at sea
  // level to 0.4 in space. The twinkle swings between k and 1, from half at
  // sea level to none in space.
  const float v   = 1.0f - b;
  const float amp = 0.4f * (v >= 0.0f ? std::sqrt(v) : -std::sqrt(-v));
  const float k   = 1.0f - 0.5f * b;
  // One twinkle for all stars: the fixed random ratios stepped through five
  // times a second, blended between neighbours.
  float x = std::fabs(5.0f * mnw.real_time);
  if (!std::isfinite(x)) x = 0.0f;
  const double i    = std::floor((double)x);
  const float  f    = (float)((double)x - i);
  const int    j    = (int)std::fmod(i, (double)RANDRAT_COUNT);
  const float  n    = randrat[j] * (1.0f - f) + randrat[(j + 1) % RANDRAT_COUNT] * f;
  const float  T    = k + n * (1.0f - k);

  float alpha[STAR_BANDS];
  bool  any_faint = false;
  for (int bd = 0; bd < STAR_BANDS; bd++) {
    const float w = clamp01(amp + star_band[bd].vis_offset);
    alpha[bd]     = a * w * T;
    if (bd > 0 && alpha[bd] > 0.0f) any_faint = true;
  }
  // The brightest band as 2-pixel points, the rest as 1-pixel points. A
  // band without a list (the catalogue did not reach it, or there was none)
  // draws nothing: list 0 is no list, and calling it is an error.
  if (alpha[0] > 0.0f && DL_stars[0] != 0) {
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    OGL_setcolorRGBA(star_band[0].rgb[0], star_band[0].rgb[1], star_band[0].rgb[2], alpha[0], 1);
    glCallList((GLuint)DL_stars[0]);
    glEnd();
  }
  glPointSize(1.0f);
  if (!any_faint) return;
  glBegin(GL_POINTS);
  for (int bd = 1; bd < STAR_BANDS; bd++) {
    if (!(alpha[bd] > 0.0f) || DL_stars[bd] == 0) continue;
    OGL_setcolorRGBA(star_band[bd].rgb[0], star_band[bd].rgb[1], star_band[bd].rgb[2], alpha[bd], 1);
    glCallList((GLuint)DL_stars[bd]);
  }
  glEnd();
}
