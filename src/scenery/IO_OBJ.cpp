// IO_OBJ.cpp -- the object file reader and the command-list builder.
// Runs: main thread only.
// Reads: app_path, mnw.track_net, mnw.x_res_now, the usable field of view (zoom_usable_fov), con.degtorad.
// Writes: vec_mod, vec_mod_index, inf[inf_use] (the object file), xer.

#include "scenery/IO_OBJ.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/load_close.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "render/zoom.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_locate.h"
#include "shell/texman.h"

// Turns a text object file into a model in vec_mod: per level, a list of numbered records, plus
// textures, a bounding box and normals. build_obs opens the file and loops over its statements:
// get_poly_type gives each a code and a point count, a reader for that file version takes the
// values, and build_cmd appends the records. Once the file is closed, the box, the normals and the
// draw lists are made from the full lists, and only then is each list cut down to what cmd_is_ACT
// accepts. The reading steps share the stream inf[inf_use], and the joining of primitives rests on
// file statics that outlive a load.
std::vector<std::vector<vec_act_struct>> obj_last_read_records;

static constexpr const char* kSrc = "IO_OBJ";

// While build_obs_refusing runs, a malformed file ends its own load instead
// of the program: the fatal sites throw this, and the refusing form forgets
// the model half built.
struct obj_refused {
  std::string what;
};
static bool obj_refusing = false;
// The four texts become one message. Only build_obs_refusing catches the throw, so the flag may be
// set only while that function is on the stack.
static void obj_fault(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4,
                      int line) {
  if (obj_refusing) throw obj_refused{l1 + " " + l2 + " " + l3 + " " + l4};
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, kSrc, line);
}

// What build_cmd saw last. prev_cmd skips points, normals and ends (codes 12 to 20), so it still
// names the primitive when that primitive's end is the last record.
static int prev_M = 0, prev_L = 0, prev_cmd = 0;
// Used by obj_normal_pass alone: the primitive being walked and the index of its first point
// record.
static int crt_typ = 0, frs_vrt = 0;

static const float col_ambient[3] = {0.2f, 0.2f, 0.2f};
static const float col_diffuse[3] = {0.8f, 0.8f, 0.8f};

void obj_reset_statics() { prev_M = prev_L = prev_cmd = crt_typ = frs_vrt = 0; }

// Flushed line by line, so the log shows the last step reached even if the program stops there.
static void trace_line(const std::string& text) {
  if (!mnw.track_net) return;
  xer << text << '\n';
  xer.flush();
}

// Skips the rest of the current line, its end included; the end of the
// input ends it too (no alert: the next read reports a cut file).
static void skip_line() {
  TolvInStream& in = inf[inf_use];
  for (;;) {
    const int c = in.get();
    if (c == EOF || c == '\n') return;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] The command-list builder
// ---------------------------------------------------------------------------

static bool is_end_code(int code) { return code == 17 || code == 18 || code == 19; }

// Appends one record, or drops it when it would set a state already in force. After an append C is
// the new record's index; after a join it is the list's length; after a drop it keeps its value.
// It calls itself for state records that must come before this one.
void build_cmd(int M, int L, int& C, int cmd, const float* dat, int num_dat, obj_build_state& state) {
  std::vector<vec_act_struct>& list = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act;
  bool                         keep_it = true;
  bool                         joined  = false;

  // Joining: only when the last record is the previous primitive's end.
  if (cmd >= 1 && cmd <= 5 && M == prev_M && L == prev_L && cmd == prev_cmd) {
    if (list.empty()) obj_fault("Bogus delete", "", "", "", 459);
    if (is_end_code(list.back().act)) {
      // Two triangles would read 3 12 15 15 15 19 twice. Taking off the first 19 and leaving out
      // the second 3 gives 3 12 15 15 15 12 15 15 15 19, one primitive for both. A state record
      // written in between stops this, since it and not the end is then last.
      list.pop_back();
      C       = (int)list.size();
      keep_it = false;
      joined  = true;
    }
  }
  if (!joined) {
    // Compares with the tracked state before storing, so a repeated setting adds no record.
    auto set_flag = [&](int32_t& flag, int v) {
      keep_it = flag != v;
      flag    = v;
    };
    auto set_rgb = [&](float* rgb) {
      keep_it = rgb[0] != dat[0] || rgb[1] != dat[1] || rgb[2] != dat[2];
      std::copy(dat, dat + 3, rgb);
    };
    switch (cmd) {
      case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11:
        // Code 5 needs the is_coc_tex flag on and the other textured primitives need it off. The
        // switch is written only on a change, so a run of code 5 gets a single 39 in front of it;
        // codes 1 and 2 leave the flag alone.
        if (state.is_coc_tex) build_cmd(M, L, C, 38, nullptr, 0, state);
        break;
      case 5:
        if (!state.is_coc_tex) build_cmd(M, L, C, 39, nullptr, 0, state);
        break;
      case 24: set_flag(state.is_flat, 1); break;
      case 25: set_flag(state.is_flat, 0); break;
      case 31: set_flag(state.is_nodepth, 1); break;
      case 32: set_flag(state.is_nodepth, 0); break;
      case 33: set_flag(state.is_twosided, 1); break;
      case 34: set_flag(state.is_twosided, 0); break;
      case 39: set_flag(state.is_coc_tex, 1); break;
      case 38: set_flag(state.is_coc_tex, 0); break;
      case 35:
        keep_it          = (float)state.polyoffset != dat[0];
        state.polyoffset = (int32_t)dat[0];
        break;
      case 30:
        keep_it     = state.shiny != dat[0];
        state.shiny = dat[0];
        break;
      case 26: set_rgb(state.ambient); break;
      case 27: set_rgb(state.diffuse); break;
      case 28: set_rgb(state.specular); break;
      case 29: set_rgb(state.emission); break;
      case 36:
      // Both codes put these states back to their defaults. Each goes through build_cmd, so only
      // those that differ are written, and they land ahead of the 36 or 37 itself.
      case 37: {
        static const float zero[3] = {0, 0, 0};
        build_cmd(M, L, C, 25, nullptr, 0, state);
        build_cmd(M, L, C, 32, nullptr, 0, state);
        build_cmd(M, L, C, 34, nullptr, 0, state);
        build_cmd(M, L, C, 35, zero, 1, state);
        build_cmd(M, L, C, 30, zero, 1, state);
        build_cmd(M, L, C, 26, col_ambient, 3, state);
        build_cmd(M, L, C, 27, col_diffuse, 3, state);
        build_cmd(M, L, C, 28, zero, 3, state);
        build_cmd(M, L, C, 29, zero, 3, state);
        break;
      }
      default: break;
    }
  }
  // The recursive calls above may have re-bound the list's storage.
  std::vector<vec_act_struct>& out = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act;
  if (keep_it) {
    C = (int)out.size();
    vec_act_struct rec{};
    rec.act = cmd;
    // dat may be null when num_dat is 0; a record holds at most six values, and those not given
    // stay 0.
    for (int i = 0; i < num_dat && i < 6; ++i) rec.dat[i] = dat[i];
    out.push_back(rec);
  }
  // A dropped state record leaves prev_cmd as it was, so a quad, a redundant attr_cull and another
  // quad still join.
  if ((keep_it || joined) && ((cmd >= 1 && cmd <= 11) || (cmd >= 24 && cmd <= 98))) prev_cmd = cmd;
  // Must come before prev_M and prev_L are updated. It also clears a code set one line earlier, so
  // a primitive that is the very first call on a new list is not joined by the next one.
  if (M != prev_M || L != prev_L) prev_cmd = 0;
  prev_M = M;
  prev_L = L;
}

// ---------------------------------------------------------------------------
// [SECTION] The statement reader
// ---------------------------------------------------------------------------

struct keyword_row {
  const char* word;
  int         code;
  int         numverts;  // -1: read a count
};
static const keyword_row kKeywords[] = {
    {"light", 1, 1},           {"line", 2, 2},
    {"tri", 3, 3},             {"quad", 4, 4},
    {"quad_hard", 7, 4},       {"quad_movie", 6, 4},
    {"quad_cockpit", 5, 4},    {"polygon", 8, -1},
    {"quad_strip", 9, -1},     {"tri_strip", 10, -1},
    {"tri_fan", 11, -1},       {"smoke_black", 22, 0},
    {"smoke_white", 23, 0},    {"shade_flat", 24, 0},
    {"attr_shade_flat", 24, 0}, {"shade_smooth", 25, 0},
    {"attr_shade_smooth", 25, 0}, {"attr_ambient_rgb", 26, 0},
    {"attr_difuse_rgb", 27, 0}, {"attr_specular_rgb", 28, 0},
    {"attr_emission_rgb", 29, 0}, {"attr_shiny_rat", 30, 0},
    {"attr_no_depth", 31, 0},  {"attr_depth", 32, 0},
    {"attr_no_cull", 33, 0},   {"attr_cull", 34, 0},
    {"attr_poly_os", 35, 0},   {"attr_lod", 36, 0},
    {"attr_reset", 37, 0},     {"end", 99, 0},
};

// Returns the statement's code, 99 at the end of the object, and sets the number of points to
// read. The old numbers of version 2 are translated into the codes of the keyword table, so 5
// becomes 7 and 8 becomes 6, and both versions share build_cmd.
int get_poly_type(const std::string& path, int version, int& numverts) {
  numverts = 0;
  if (version == 2) {
    const int n = int_scan(path);
    switch (n) {
      case 1: numverts = 1; return 1;
      case 2: numverts = 2; return 2;
      case 3: numverts = 3; return 3;
      case 4: case 6: case 7: numverts = 4; return 4;
      case 5: numverts = 4; return 7;
      case 8: numverts = 4; return 6;
      case 99: return 99;
      default: {
        // A negative number is a strip given in pairs: -5 returns code 9 with 5 pairs. Negating in
        // 64 bits keeps the lowest int from overflowing; it gives a count of 0, as do unlisted
        // positive numbers.
        const int64_t pairs = -(int64_t)n;
        numverts            = pairs > 0 && pairs <= INT32_MAX ? (int)pairs : 0;
        return 9;
      }
    }
  }
  // The word's end is left in the stream, so that skipping the rest of its
  // line never takes the next line.
  char          word[500];
  int           n  = 0;
  TolvInStream& in = inf[inf_use];
  auto          is_end = [](int c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; };
  int           c = in.peek();
  while (c != EOF && is_end(c)) {
    in.get();
    c = in.peek();
  }
  while (c != EOF && !is_end(c)) {
    // A longer word is cut at 499 characters but still read to its end, so its tail is not taken
    // for the next word.
    if (n < 499) word[n++] = (char)c;
    in.get();
    c = in.peek();
  }
  word[n] = 0;
  // Peeking past a last word without a line end sets the end flag. Clearing it lets that word
  // count, and the next read meets the end by itself.
  in.clear(in.rdstate() & ~std::ios::eofbit);
  std::string lower(word);
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  for (const keyword_row& row : kKeywords)
    if (lower == row.word) {
      // A count of -1 in the table means the number of points follows the word, as in "polygon 5".
      numverts = row.numverts >= 0 ? row.numverts : int_scan(path);
      return row.code;
    }
  // Tests the word as written, so only capitals pass. An unlisted attribute becomes code 40,
  // stored without its values and kept out of both cmd_is_DIS and cmd_is_ACT; it still ends a run
  // of joined primitives. Any other unknown word, or a file that stops before its "end", reaches
  // the fault below.
  if (std::strncmp(word, "ATTR", 4) == 0) return 40;
  obj_fault("Bad polygon type in the following:", path, "I cannot find a poly type for:", word, 622);
  return 99;
}

// ---------------------------------------------------------------------------
// [SECTION] Reading statements
// ---------------------------------------------------------------------------

static int end_code_for(int code) {
  if (code == 1) return 17;
  if (code == 2) return 18;
  if (code == 6) return 20;
  return 19;
}

// L is a reference because code 36 can open a new level, which the statements after it must then
// fill.
static void read_statement_700(int M, int& L, int code, int numverts, const std::string& hard_path,
                               obj_build_state& state, int& this_LOD_is_default) {
  int   C = 0;
  float v[6]{};
  // These codes have their values on the keyword's own line, so that line may be skipped only
  // after reading them. For the rest it is skipped first, as points begin on the next line.
  const bool valued = code == 22 || code == 23 || (code >= 26 && code <= 30) || code == 35 || code == 36;
  if (!valued) skip_line();
  if (code == 30 || code == 35) {
    v[0] = flt_scan(hard_path);
    build_cmd(M, L, C, code, v, 1, state);
  } else if (code == 36) {
    // Written before L moves on, so the return to default states closes the old level's list.
    build_cmd(M, L, C, 36, nullptr, 0, state);
    // The first attr_lod gives its range to level 0, which exists already and may hold records;
    // later ones each add a level.
    if (this_LOD_is_default) {
      this_LOD_is_default = 0;
    } else {
      vec_mod[(size_t)M].vec_lod.emplace_back();
      L = (int)vec_mod[(size_t)M].vec_lod.size() - 1;
    }
    const float near_m = flt_scan(hard_path), far_m = flt_scan(hard_path);
    // Taken after emplace_back, which may move the levels. The ranges are stored squared so that
    // obj_choose_lod needs no root: "0 1000" becomes 0 and 1000000.
    vec_lod_struct& lod = vec_mod[(size_t)M].vec_lod[(size_t)L];
    lod.dis_near_sqr    = near_m * near_m;
    lod.dis_far_sqr     = far_m * far_m;
  } else if (code >= 26 && code <= 29) {
    for (int i = 0; i < 3; ++i) v[i] = flt_scan(hard_path);
    build_cmd(M, L, C, code, v, 3, state);
  } else if (code == 22 || code == 23) {
    for (int i = 0; i < 4; ++i) v[i] = flt_scan(hard_path);
    build_cmd(M, L, C, code, v, 4, state);
  } else {
    // A polygon, strip or fan without points adds nothing.
    if (numverts <= 0 && code >= 1 && code <= 11) return;
    build_cmd(M, L, C, code, nullptr, 0, state);
    if (code >= 3 && code <= 8) build_cmd(M, L, C, 12, nullptr, 0, state);
    for (int i = 0; i < numverts; ++i) {
      // Normals are empty places here, filled by obj_normal_pass. Codes 9 and 10 get one before
      // every second point, so five points of code 10 give 10 12 15 15 12 15 15 12 15 19; a fan
      // gets one before each point.
      if (((code == 9 || code == 10) && i % 2 == 0) || code == 11) build_cmd(M, L, C, 12, nullptr, 0, state);
      for (int k = 0; k < 3; ++k) v[k] = flt_scan(hard_path);
      if (code == 1 || code == 2) {
        // Colours are scaled down by ten: 10 in the file is stored as 1.
        for (int k = 3; k < 6; ++k) v[k] = flt_scan(hard_path) * 0.1f;
        build_cmd(M, L, C, code == 1 ? 13 : 14, v, 6, state);
      } else {
        v[3] = flt_scan(hard_path);
        v[4] = flt_scan(hard_path);
        v[5] = 0;
        build_cmd(M, L, C, code == 6 ? 16 : 15, v, 5, state);
      }
    }
  }
  // Ends the last point's line or the value line. A statement with neither has had its line
  // skipped already, and a second skip would swallow the next statement.
  if (valued || numverts != 0) skip_line();
  if (numverts > 0) build_cmd(M, L, C, end_code_for(code), nullptr, 0, state);
}

// In this version the colour or the texture rectangle stands on the statement's first line, ahead
// of the points, so it is held in rows and dealt out to the points as they are read.
static void read_record_2(int M, int L, int code, int numverts, const std::string& hard_path,
                          obj_build_state& state) {
  // Header values and points name the file with the program's folder.
  const std::string full = app_path + hard_path;
  if (code == 9 && numverts <= 0) {  // an unlisted number: nothing to add
    skip_line();
    return;
  }
  int   C = 0;
  float rows[4][3]{};
  build_cmd(M, L, C, code, nullptr, 0, state);
  if (code == 1 || code == 2) {
    for (int k = 0; k < 3; ++k) rows[0][k] = flt_scan(full) * 0.1f;
    std::copy(rows[0], rows[0] + 3, rows[1]);
  } else if (code == 3 || code == 4 || code == 6 || code == 7) {
    const float a = flt_scan(full), b = flt_scan(full), c = flt_scan(full), d = flt_scan(full);
    // The four numbers are two limits across, then two up. "0 1 0 1" gives the corners (1,1),
    // (1,0), (0,0), (0,1) in point order; a triangle uses the first three.
    rows[0][0] = b, rows[0][1] = d;
    rows[1][0] = b, rows[1][1] = c;
    rows[2][0] = a, rows[2][1] = c;
    rows[3][0] = a, rows[3][1] = d;
  }
  skip_line();
  // Looked up afresh each time, since an append may move the list. Codes 12 to 16 are never
  // dropped, so C is the index of the record just added.
  auto rec = [&](int idx) -> vec_act_struct& { return vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act[(size_t)idx]; };
  if (code == 1 || code == 2) {
    for (int i = 0; i < numverts; ++i) {
      build_cmd(M, L, C, code == 1 ? 13 : 14, nullptr, 0, state);
      float p[3];
      for (float& x : p) x = flt_scan(full);
      vec_act_struct& r = rec(C);
      std::copy(p, p + 3, r.dat);
      std::copy(rows[i], rows[i] + 3, r.dat + 3);
    }
  } else if (code == 9) {
    for (int i = 0; i < numverts; ++i) {
      build_cmd(M, L, C, 12, nullptr, 0, state);
      build_cmd(M, L, C, 15, nullptr, 0, state);
      build_cmd(M, L, C, 15, nullptr, 0, state);
      float p[10];
      for (float& x : p) x = flt_scan(full);
      vec_act_struct& a = rec(C - 1);
      // Ten numbers make a pair: point one, point two, then the first texture value of each, then
      // the second of each. That is why 6 and 8 go to the first point and 7 and 9 to the second.
      a.dat[0] = p[0], a.dat[1] = p[1], a.dat[2] = p[2], a.dat[3] = p[6], a.dat[4] = p[8];
      vec_act_struct& b = rec(C);
      b.dat[0] = p[3], b.dat[1] = p[4], b.dat[2] = p[5], b.dat[3] = p[7], b.dat[4] = p[9];
    }
  } else {
    build_cmd(M, L, C, 12, nullptr, 0, state);
    // numverts is 3 or 4 for these codes, which keeps i inside rows.
    for (int i = 0; i < numverts; ++i) {
      build_cmd(M, L, C, code == 6 ? 16 : 15, nullptr, 0, state);
      float p[3];
      for (float& x : p) x = flt_scan(full);
      vec_act_struct& r = rec(C);
      std::copy(p, p + 3, r.dat);
      r.dat[3] = rows[i][0];
      r.dat[4] = rows[i][1];
    }
  }
  if (numverts > 0) build_cmd(M, L, C, end_code_for(code), nullptr, 0, state);
}

// ---------------------------------------------------------------------------
// [SECTION] Normals, box, default range
// ---------------------------------------------------------------------------

void obj_normal_pass(int M, int L, const std::string& hard_path) {
  // Each code 12 record gets the unit normal of a triangle picked by its place in the primitive,
  // found from index offsets alone. A change in the record order of either reader must be matched
  // here.
  std::vector<vec_act_struct>& list = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act;
  const int                    n_rec = (int)list.size();
  // A vertex index beyond the list reads as the origin.
  auto pos = [&](int i, int k) -> double { return i >= 0 && i < n_rec ? list[(size_t)i].dat[k] : 0.0; };
  auto code_at = [&](int i) { return i >= 0 && i < n_rec ? list[(size_t)i].act : 0; };
  for (int n = 0; n < n_rec; ++n) {
    const int code = list[(size_t)n].act;
    if (code >= 1 && code <= 11) {
      crt_typ = code;
      // The header is followed by a normal and then the first point, hence two on.
      frs_vrt = n + 2;
    } else if (code < 12 || code > 15) {
      // Codes 12 to 15 leave the type standing, so the normals of joined primitives, which have no
      // header of their own, still find it.
      crt_typ = 0;
    }
    if (code != 12) continue;
    int c1, c2, c3;
    if (crt_typ >= 3 && crt_typ <= 8) {
      c1 = n + 1, c2 = n + 2, c3 = n + 3;
    } else if (crt_typ == 9) {
      // The first normal looks ahead and the later ones look back one pair. With the header at 0,
      // the normals at 1 and 4 both use records 2, 6 and 5, so the first two pairs share a normal.
      if (code_at(n - 1) == 9) c1 = n + 1, c2 = n + 5, c3 = n + 4;
      else c1 = n - 2, c2 = n + 2, c3 = n + 1;
    } else if (crt_typ == 10) {
      c1 = n - 1, c2 = n + 2, c3 = n + 1;
    } else if (crt_typ == 11) {
      // Fan points lie two records apart. The last point has none after it and takes the fan's
      // third point, the one that follows when the fan closes on its first rim point.
      c1 = frs_vrt, c2 = n + 1, c3 = code_at(n + 2) == 19 ? frs_vrt + 4 : n + 3;
    } else {
      char buf[64];
      std::snprintf(buf, sizeof buf, "crt_typ=%8.0f", (double)crt_typ);
      obj_fault("Trying to do a normal vector for a non-planar shape!", buf, hard_path, "", 1073);
      return;
    }
    // Cross product of the two edges leaving c2. With c1 (0,0,1), c2 at the origin and c3 (1,0,0)
    // it gives (0,1,0).
    const double ax = pos(c1, 0) - pos(c2, 0), ay = pos(c1, 1) - pos(c2, 1), az = pos(c1, 2) - pos(c2, 2);
    const double bx = pos(c3, 0) - pos(c2, 0), by = pos(c3, 1) - pos(c2, 1), bz = pos(c3, 2) - pos(c2, 2);
    double       nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    float*       d   = list[(size_t)n].dat;
    // No area, or a value that is not finite, gives straight up instead of a division by zero. A
    // fan's centre comes here, as its c1 and c2 are the same record.
    if (len == 0 || !std::isfinite(len)) {
      d[0] = 0, d[1] = 1, d[2] = 0;
    } else {
      const double r = 1.0 / len;
      d[0] = (float)(nx * r), d[1] = (float)(ny * r), d[2] = (float)(nz * r);
    }
  }
}

// Uses the points of level 0 only, and must run before the lists are cut, because most point
// records are then gone.
static void box_and_range(vec_mod_struct& m) {
  float lo[3] = {9.9e9f, 9.9e9f, 9.9e9f}, hi[3] = {-9.9e9f, -9.9e9f, -9.9e9f};
  for (const vec_act_struct& r : m.vec_lod[0].vec_act)
    if (r.act >= 13 && r.act <= 16)
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], r.dat[k]), hi[k] = std::max(hi[k], r.dat[k]);
  const bool none = lo[0] > hi[0] && lo[1] > hi[1] && lo[2] > hi[2];
  float      ext[3] = {0, 0, 0};
  if (none) {
    m.cull_center_xyz[0] = m.cull_center_xyz[1] = m.cull_center_xyz[2] = 0;
    m.cull_radius                                                      = 0;
  } else {
    for (int k = 0; k < 3; ++k) {
      m.cull_center_xyz[k] = (lo[k] + hi[k]) * 0.5f;
      ext[k]               = hi[k] - lo[k];
    }
    // The whole diagonal, not half of it: a box of 2 by 2 by 1 gives a radius of 3.
    m.cull_radius = std::sqrt(ext[0] * ext[0] + ext[1] * ext[1] + ext[2] * ext[2]);
  }
  vec_lod_struct& l0 = m.vec_lod[0];
  // A square is never negative, so -1 marks a level whose range no attr_lod has set.
  if (l0.dis_near_sqr != 0 || l0.dis_far_sqr != -1) return;
  if (ext[0] <= 0 && ext[1] <= 0 && ext[2] <= 0) {
    l0.dis_far_sqr = 0;
    return;
  }
  const float  lesser_top     = std::max({std::min(ext[0], ext[1]), std::min(ext[1], ext[2]),
                                          (float)(std::min(ext[0], ext[2]) / 7.0f)});
  const double tan_semi_width = std::tan(0.5 * zoom_usable_fov() * con.degtorad);
  // For a box of 10 by 4 by 2, lesser_top is 4. With 1000 pixels across and a 90 degree view the
  // range is 2 * 500 / 1 * 1.5 = 1500, where those 4 units cover about 1.3 pixels. Resolution and
  // view angle are those at load time.
  const double LOD_dis        = (0.5 * lesser_top) * (0.5 * mnw.x_res_now) / tan_semi_width * 1.5;
  l0.dis_far_sqr              = (float)(LOD_dis * LOD_dis);
}

// ---------------------------------------------------------------------------
// [SECTION] Level-of-detail choice
// ---------------------------------------------------------------------------

int obj_choose_lod(int M, float dis_sqr) {
  if (M < 0 || (size_t)M >= vec_mod.size()) return -1;
  const std::vector<vec_lod_struct>& lods = vec_mod[(size_t)M].vec_lod;
  // A lone level is chosen whatever its range.
  if (lods.size() == 1) return 0;
  // Both limits count as inside, so searching from the last level gives a shared limit to the
  // later one: with 0 to 1000 and 1000 to 5000, a distance of 1000 picks the second.
  for (int l = (int)lods.size() - 1; l >= 0; --l)
    if (lods[(size_t)l].dis_near_sqr <= dis_sqr && dis_sqr <= lods[(size_t)l].dis_far_sqr) return l;
  return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] Which records go where
// ---------------------------------------------------------------------------

bool cmd_is_DIS(int M, int L, int C) {
  const int a = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act[(size_t)C].act;
  return (a >= 2 && a <= 5) || (a >= 7 && a <= 12) || a == 14 || a == 15 || a == 18 || a == 19 ||
         (a >= 24 && a <= 39);
}

bool cmd_is_ACT(int M, int L, int C) {
  const std::vector<vec_act_struct>& list = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act;
  const int                          a    = list[(size_t)C].act;
  switch (a) {
    case 1: case 6: case 7: case 13: case 16: case 17: case 20: case 22: case 23: return true;
    case 12: return C >= 1 && list[(size_t)C - 1].act == 7;
    case 15:
      // A code 7 is laid out as 7 12 15 15 15 15 and is never joined, so its points lie two to
      // five records after it. This needs the uncut list.
      for (int back = 2; back <= 5; ++back)
        if (C - back >= 0 && list[(size_t)(C - back)].act == 7) return true;
      return false;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------

void OBJ_forget_models() {
  vec_mod.clear();
  vec_mod_index.clear();
}

static BuildObsHook build_obs_hook = nullptr;
void build_obs_set_test_hook(BuildObsHook hook) { build_obs_hook = hook; }

// Returns the model's number in vec_mod, or -1 when the file opens as neither version. A path
// already loaded returns its old number unless force_load is set.
int build_obs(const std::string& hard_path, int max_res, int force_load) {
  if (build_obs_hook) return build_obs_hook(hard_path, max_res, force_load);
  // Objects are loaded by the hundred while loading: a close ends it here.
  LOAD_check_close();
  trace_line("Will try to read the OBJ, hard_path=" + hard_path);
  if (!force_load) {
    auto found = vec_mod_index.find(hard_path);
    if (found != vec_mod_index.end()) {
      trace_line("We already have that object! Index=" + std::to_string(found->second) +
                 ", so we will use that index rather than re-loading the object.");
      return found->second;
    }
  }
  const std::string full = app_path + hard_path;
  int               version = 0;
  // The kit's objects run to tens of kB and the largest hand-made ones to a
  // few MB: 64 MiB is the most an object file may hold, refused from its
  // size before it is read.
  constexpr long long OBJ_FILE_MAX_BYTES = 64ll << 20;
  if (inf_open(full, 0, 700, 0, OBJ_FILE_MAX_BYTES)) version = 700;
  else if (!inf_too_large() && inf_open(full, 0, 2, 0, OBJ_FILE_MAX_BYTES)) version = 2;
  trace_line("After trying to open path=" + full + ", version=" + std::to_string(version) +
             " (version=0 means the file could not be opened!)");
  // Nothing has been added yet, so a later call for the same path tries the file again.
  if (version == 0) return -1;

  vec_mod.emplace_back();
  const int M = (int)vec_mod.size() - 1;
  vec_mod[(size_t)M].vec_lod.emplace_back();
  // An existing entry is left alone: after a forced reload the caller gets the new number, while
  // lookups by path still give the first.
  vec_mod_index.emplace(hard_path, M);
  vec_mod[(size_t)M].path = hard_path;
  int this_LOD_is_default = 1;
  int L                   = 0;

  if (version == 700) skip_line();
  // The texture line: the first word after blank lines, blanks, tabs, commas.
  char base[150];
  base[0] = 0;
  {
    TolvInStream& in = inf[inf_use];
    int           c  = in.peek();
    while (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
      in.get();
      c = in.peek();
    }
    int n = 0;
    while (c != EOF && c != ' ' && c != '\t' && c != ',' && c != '\r' && c != '\n') {
      if (n < 149) base[n++] = (char)c;
      in.get();
      c = in.peek();
    }
    base[n] = 0;
    skip_line();
  }
  const std::string tex_name_reg = std::string(base) + ".png";
  const std::string tex_name_lit = std::string(base) + "_LIT.png";
  const std::string tex_nameOlit = std::string(base) + "LIT.png";
  // The fixed state the lists are compiled under.
  obj_gl_build_begin();

  size_t            cut         = full.find_last_of("/:\\");
  const std::string texture_dir = cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
  std::string       tex_path_reg, tex_path_lit, tex_pathOlit;
  {
    // The three searches ask the same folders.
    DSF_LocateBatch batch;
    DSF_LocateResourceSecondary(1, 3, texture_dir, tex_name_reg, true, tex_path_reg);
    DSF_LocateResourceSecondary(1, 3, texture_dir, tex_name_lit, false, tex_path_lit);
    DSF_LocateResourceSecondary(1, 3, texture_dir, tex_nameOlit, false, tex_pathOlit);
  }
  const int filter = TEX_FORMAT_AUTO | TEX_MIPMAP | (max_res ? TEX_FULL_RES : 0);
  int32_t   t1 = 0, t2 = 0;
  if (!tex_path_reg.empty()) t1 = tman.load_texture(0, TEX_LOAD_TEXTURE, TEX_DYNAMIC, filter, tex_path_reg);
  if (!tex_path_lit.empty()) t2 = tman.load_texture(0, TEX_LOAD_TEXTURE, TEX_DYNAMIC, filter, tex_path_lit);
  // The name without the underscore is a fallback, used when the first was not found or its load
  // returned 0.
  if (t2 == 0 && !tex_pathOlit.empty()) t2 = tman.load_texture(0, TEX_LOAD_TEXTURE, TEX_DYNAMIC, filter, tex_pathOlit);
  vec_mod[(size_t)M].tex_ref_1 = t1 ? t1 : 3049;
  vec_mod[(size_t)M].tex_ref_2 = t2;

  obj_build_state state;
  // The texture loads above may have used the shared stream's other slot;
  // the object file stays on inf[inf_use].
  for (;;) {
    int       numverts = 0;
    const int code     = get_poly_type(hard_path, version, numverts);
    if (code == 99) break;
    if (version == 700) read_statement_700(M, L, code, numverts, hard_path, state, this_LOD_is_default);
    else read_record_2(M, L, code, numverts, hard_path, state);
  }
  int C = 0;
  // Code 37 does not touch the is_coc_tex flag, so 38 switches it off first; it is dropped if the
  // flag is already off.
  build_cmd(M, L, C, 38, nullptr, 0, state);
  build_cmd(M, L, C, 37, nullptr, 0, state);
  inf[inf_use].close();
  inf[inf_use].clear();

  box_and_range(vec_mod[(size_t)M]);
  // Holds the full records of the latest load only, normals included, copied before the lists are
  // cut.
  obj_last_read_records.clear();
  for (size_t l = 0; l < vec_mod[(size_t)M].vec_lod.size(); ++l) {
    obj_normal_pass(M, (int)l, hard_path);
    obj_last_read_records.push_back(vec_mod[(size_t)M].vec_lod[l].vec_act);
  }
  // Day and night lists of every level, then each level keeps only what
  // every draw needs (decided on the whole list before it shrinks).
  obj_gl_build_lists(M);
  for (size_t l = 0; l < vec_mod[(size_t)M].vec_lod.size(); ++l) {
    std::vector<vec_act_struct>& acts = vec_mod[(size_t)M].vec_lod[l].vec_act;
    std::vector<vec_act_struct>  kept;
    for (size_t C = 0; C < acts.size(); ++C)
      if (cmd_is_ACT(M, (int)l, (int)C)) kept.push_back(acts[C]);
    acts.swap(kept);
  }
  trace_line("OK this model is #" + std::to_string(M));
  return M;
}

// Returns -1 for a malformed file as well as for one that does not open.
int build_obs_refusing(const std::string& hard_path) {
  const size_t models = vec_mod.size();
  obj_refusing        = true;
  int M               = -1;
  try {
    M = build_obs(hard_path, 0, 0);
  } catch (const obj_refused& r) {
    xer << "build_obs_refusing: '" << hard_path << "' is no object we can draw: " << r.what << "\n";
    xer.flush();
    inf[inf_use].close();
    inf[inf_use].clear();
    // Only the model this load began goes; its lists were not built yet.
    if (vec_mod.size() > models) {
      // Without this the path would still lead to a number that the next model loaded will take.
      // The half-built model is the last one, so the others keep their numbers.
      vec_mod_index.erase(hard_path);
      vec_mod.resize(models);
    }
    M = -1;
  }
  obj_refusing = false;
  return M;
}

int build_obs_lib(const std::string& hard_path) {
  std::string real_path = hard_path;
  if (!DSF_LookupLibraryResource(real_path)) return -1;
  // build_obs puts app_path in front again, so it is cut off here by length: with "/sim/",
  // "/sim/lib/a.obj" becomes "lib/a.obj". The path found must therefore begin with app_path.
  real_path.erase(0, std::min(real_path.size(), app_path.size()));
  return build_obs(real_path, 0, 0);
}
