// hl_fdr.cpp -- the flight-data-recorder file and screen 13: the reader that
// turns a recorder file into replay snapshots and timed entries, the table of
// a DATA row's 95 columns, and the screen that explains the format, picks a
// file and shows what was read.
// Runs: main thread; manage_fdr every frame while screen 13 is up, the
// reader inside the frame in which the file field is clicked.
// Reads and writes: pat, flt[0], veh[0], nav, stg, con, atm, mnw, fdr_cor,
// ref_lat, ref_lon, ref_ele; sound slots 121..221 of soun; xer (refusals).
//
// [SECTION] Reader state
// [SECTION] The DATA columns
// [SECTION] Lexical rules
// [SECTION] Sounds of WARN lines
// [SECTION] The reader
// [SECTION] Screen 13

#include "screens/hl_fdr.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/mem_map.h"
#include "devices/sound.h"
#include "platform/sys_platform.h"
#include "screens/WINDOWS.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "sim/init_flt.h"
#include "sim/snapshots.h"

// ===========================================================================
// [SECTION] Reader state
// ===========================================================================
// All live for the whole run: the header texts of lines a later file lacks
// stay from the earlier one.

namespace {

std::string acf_name, tail_num, time_str, date_str, pres_str, temp_str, wind_str;
int         f_max   = -1;  // index of the last stored row, -1 when none
int         version = FDR_VERSION_READ;
std::string fdr_path, fdr_file;  // the file field's choice

// Screen statics.
float x_os  = 0.0f;  // canvas units, the table's sideways scroll 0..3000
int   f_cen = 0;     // first stored row shown

constexpr int   FDR_ROWS_SHOWN = 28;      // value rows under the label row
constexpr float FDR_CELL_DX    = 40.0f;   // canvas units a column
constexpr float FDR_NOON_S     = 43200.0f;  // start time of a file without TIME
constexpr int   FDR_COLOUR     = 41;
constexpr int   FDR_TEXT_COLOUR = 38;
constexpr long long FDR_MAX_BYTES = 512ll << 20;  // as the file dialog's preview

int  real_load_plane(int p, int is_net) { return load_plane(p, is_net); }
void real_load_sound(int slot, const std::string& file);

FdrPlaneLoader s_plane = real_load_plane;
FdrSoundLoader s_sound = real_load_sound;

}  // namespace

// ===========================================================================
// [SECTION] The DATA columns
// ===========================================================================
// One table serves the reader and the screen: the field each column sets,
// the factor that turns the file's unit into the field's and the one that
// turns it back for the screen, and whether the field is an integer.

namespace {

enum fdr_type : uint8_t { FDR_F32, FDR_F64, FDR_I32 };
// What a column does beside storing its value.
enum fdr_extra : uint8_t {
  FDR_PLAIN,
  FDR_TIME,      // also the local clock: the start time plus the value
  FDR_FLAP,      // the requested and the reached handle position both
  FDR_DME,       // the receiver's has_dme: 1 above 0 nm
  FDR_NAV_HDEF,  // the receiver's navaid type becomes 4
};

float scratch_f;  // the field of an engine or gear the aircraft does not have

struct fdr_column {
  const char* label;
  fdr_type    type;
  void* (*at)(int i);  // the field; i the engine for the engine columns
  int          i;
  const float* read_factor;  // null: none
  const float* show_factor;  // null: none
  fdr_extra    extra;
};

float* engine_field(int e, float flt_engn_struct::* m) {
  return e < (int)flt[0].engn.size() ? &(flt[0].engn[(size_t)e].*m) : &scratch_f;
}
float* gear_dep(int g) { return g < (int)veh[0].gear.size() ? &veh[0].gear[(size_t)g].dep_rat : &scratch_f; }

#define FDR_F(label, expr) {label, FDR_F32, [](int) -> void* { return &(expr); }, 0, nullptr, nullptr, FDR_PLAIN}
#define FDR_I(label, expr) {label, FDR_I32, [](int) -> void* { return &(expr); }, 0, nullptr, nullptr, FDR_PLAIN}
#define FDR_X(label, type, expr, extra) {label, type, [](int) -> void* { return &(expr); }, 0, nullptr, nullptr, extra}
#define FDR_ENG(label, member, rf, sf)                                                          \
  {label, FDR_F32, [](int e) -> void* { return engine_field(e, &flt_engn_struct::member); }, 0, rf, sf, FDR_PLAIN}, \
  {label, FDR_F32, [](int e) -> void* { return engine_field(e, &flt_engn_struct::member); }, 1, rf, sf, FDR_PLAIN}, \
  {label, FDR_F32, [](int e) -> void* { return engine_field(e, &flt_engn_struct::member); }, 2, rf, sf, FDR_PLAIN}, \
  {label, FDR_F32, [](int e) -> void* { return engine_field(e, &flt_engn_struct::member); }, 3, rf, sf, FDR_PLAIN}

const fdr_column fdr_columns[] = {
    FDR_X(" time secon", FDR_F32, mnw.totl_time, FDR_TIME),
    FDR_F(" temp deg C", con.lcl_T_cel),
    FDR_X("  lon degre", FDR_F64, flt[0].dob_lon, FDR_PLAIN),
    FDR_X("  lat degre", FDR_F64, flt[0].dob_lat, FDR_PLAIN),
    {"h msl    ft", FDR_F64, [](int) -> void* { return &flt[0].dob_ele; }, 0, &con.fttomtrs, &con.mtrstoft, FDR_PLAIN},
    {"h rad    ft", FDR_F32, [](int) -> void* { return &flt[0].y_agl_mtr; }, 0, &con.fttomtrs, &con.mtrstoft, FDR_PLAIN},
    FDR_F(" ailn ratio", flt[0].FC_roll),
    FDR_F(" elev ratio", flt[0].FC_ptch),
    FDR_F(" rudd ratio", flt[0].FC_hdng),
    FDR_F(" ptch   deg", flt[0].the),
    FDR_F(" roll   deg", flt[0].phi),
    FDR_F(" hdng   deg", flt[0].psi),
    FDR_F("speed  KIAS", flt[0].ind_v_kts[0]),
    FDR_F("  VVI ft/mn", flt[0].ind_vvi_fpm[0]),
    FDR_F(" mach     #", flt[0].Mach),
    FDR_F("  AOA   deg", flt[0].alpha),
    FDR_I("stall  warn", flt[0].stall_warning),
    FDR_X("flapR ratio", FDR_F32, flt[0].handle_rat_req, FDR_FLAP),
    FDR_F("flapS ratio", flt[0].fla1_rat),
    FDR_F(" slat ratio", flt[0].slat_rat),
    FDR_F(" sbrk ratio", flt[0].sbrk_rat),
    FDR_I(" gear handl", flt[0].gear_handle),
    {"Ngear  down", FDR_F32, [](int) -> void* { return gear_dep(0); }, 0, nullptr, nullptr, FDR_PLAIN},
    {"Lgear  down", FDR_F32, [](int) -> void* { return gear_dep(1); }, 0, nullptr, nullptr, FDR_PLAIN},
    {"Rgear  down", FDR_F32, [](int) -> void* { return gear_dep(2); }, 0, nullptr, nullptr, FDR_PLAIN},
    FDR_I("NAV-1   frq", nav.Nfreq[0]),
    FDR_I("NAV-2   frq", nav.Nfreq[1]),
    FDR_F("OBS-1   deg", nav.OBS_mag[0][0]),
    FDR_F("OBS-2   deg", nav.OBS_mag[1][0]),
    {"DME-1    nm", FDR_F32, [](int) -> void* { return &nav.dme_dist_nm[0]; }, 0, nullptr, nullptr, FDR_DME},
    {"DME-2    nm", FDR_F32, [](int) -> void* { return &nav.dme_dist_nm[1]; }, 1, nullptr, nullptr, FDR_DME},
    {"NAV-1 h-def", FDR_F32, [](int) -> void* { return &nav.hdef_dots[0][0]; }, 0, nullptr, nullptr, FDR_NAV_HDEF},
    {"NAV-2 h-def", FDR_F32, [](int) -> void* { return &nav.hdef_dots[1][0]; }, 1, nullptr, nullptr, FDR_NAV_HDEF},
    FDR_I("NAV-1 n/t/f", nav.ntf[0][0]),
    FDR_I("NAV-2 n/t/f", nav.ntf[1][0]),
    FDR_F("NAV-1 v-def", nav.vdef_dots[0][0]),
    FDR_F("NAV-2 v-def", nav.vdef_dots[1][0]),
    FDR_I("\tOM  over", nav.over_OM),
    FDR_I("\tMM  over", nav.over_MM),
    FDR_I("\tIM  over", nav.over_IM),
    FDR_I("f-dir   0/1", nav.mode_fdir),
    FDR_F("f-dir  ptch", nav.fd_ptch),
    FDR_F("f-dir  roll", nav.fd_roll),
    FDR_I("ktmac   0/1", nav.km_is_mach),
    FDR_I("throt  mode", nav.mode_thro),
    FDR_I("  hdg  mode", nav.mode_hdng),
    FDR_I("  alt  mode", nav.mode_alt_),
    FDR_I(" hnav  mode", nav.mode_hnav),
    FDR_I("glslp  mode", nav.mode_gls_),
    FDR_I(" back  mode", nav.loc_is_back),
    FDR_F("speed selec", nav.asi_hold_kts_mac),
    FDR_F("  hdg selec", nav.hdg_hold_mag[0]),
    FDR_F("  vvi selec", nav.vvi_hold_fpm),
    FDR_F("  alt selec", nav.alt_hold_ft_dial),
    FDR_F("s-bar in hg", nav.baro_setting_HG[0]),
    FDR_F("\tDH    ft", nav.radalt_bug_ft),
    FDR_I("Mcaut   0/1", stg.ann_code[0]),
    FDR_I("Mwarn   0/1", stg.ann_code[1]),
    FDR_I(" GPWS   0/1", stg.BB_pullup),
    FDR_ENG("throt ratio", thro_ref, nullptr, nullptr),
    FDR_ENG("   N1     %", N1, nullptr, nullptr),
    FDR_ENG("   N2     %", N2, nullptr, nullptr),
    FDR_ENG("  EPR   ind", EPR, nullptr, nullptr),
    FDR_ENG("  EGT deg C", EGT, nullptr, nullptr),
    FDR_ENG("   FF lb/hr", FF_kgs, &con.lbhtokgs, &con.kgstolbh),
    FDR_ENG(" torq ft*lb", TRQ_nm, &con.ftlbtonm, &con.nmtoftlb),
    FDR_ENG("p-set   rpm", prop_rsc, &con.rpmtorsc, &con.rsctorpm),
    FDR_ENG("p-pit   deg", pitch_deg_ref, nullptr, nullptr),
};
static_assert(std::size(fdr_columns) == FDR_COLUMNS, "a DATA row has 95 columns");

#undef FDR_F
#undef FDR_I
#undef FDR_X
#undef FDR_ENG

const fdr_column& column(int c) { return fdr_columns[std::clamp(c, 0, FDR_COLUMNS - 1)]; }

// A float of the file that a field cannot hold (infinite after the
// conversion) is 0, as a word that is no number is.
float finite_or_0(double v) { return std::fabs(v) <= (double)FLT_MAX ? (float)v : 0.0f; }

}  // namespace

const char* fdr_column_label(int c) { return column(c).label; }

void fdr_column_store(int c, float v) {
  const fdr_column& col  = column(c);
  void*             p    = col.at(col.i);
  const double      read = (double)v * (col.read_factor ? (double)*col.read_factor : 1.0);
  switch (col.type) {
    case FDR_F32: *(float*)p = finite_or_0(read); break;
    case FDR_F64: *(double*)p = std::isfinite(read) ? read : 0.0; break;
    case FDR_I32:
      // Clamped before the fraction goes: a cast of a value past the int
      // range is undefined.
      *(int32_t*)p = std::isfinite(read) ? (int32_t)std::clamp(read, (double)INT32_MIN, (double)INT32_MAX) : 0;
      break;
  }
  switch (col.extra) {
    case FDR_TIME: mnw.locl_time = finite_or_0((double)pat.start_time_of_day + (double)mnw.totl_time); break;
    case FDR_FLAP: flt[0].handle_rat_act = flt[0].handle_rat_req; break;
    case FDR_DME: nav.has_dme[col.i] = nav.dme_dist_nm[col.i] > 0.0f ? 1 : 0; break;
    case FDR_NAV_HDEF: nav.nav_type[col.i] = 4; break;
    case FDR_PLAIN: break;
  }
}

float fdr_column_value(int c) {
  const fdr_column& col  = column(c);
  const void*       p    = col.at(col.i);
  const double      show = col.show_factor ? (double)*col.show_factor : 1.0;
  switch (col.type) {
    case FDR_F32: return finite_or_0(*(const float*)p * show);
    case FDR_F64: return finite_or_0(*(const double*)p * show);
    case FDR_I32: return (float)*(const int32_t*)p;
  }
  return 0.0f;
}

// ===========================================================================
// [SECTION] Lexical rules
// ===========================================================================
// Separators are blank, tab, carriage return, line feed and comma. The file
// is read as a text stream reads it: a carriage return and line feed pair is
// one line break.

namespace {

bool is_sep(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

struct fdr_lexer {
  const unsigned char* p;
  size_t               n, i;

  bool at_end() const { return i >= n; }
  // The next character, a CR LF pair as one '\n'; -1 at the end.
  int get() {
    if (i >= n) return -1;
    const int c = p[i++];
    if (c == '\r' && i < n && p[i] == '\n') {
      ++i;
      return '\n';
    }
    return c;
  }
  int peek() const { return i < n ? p[i] : -1; }
  void skip_seps() {
    while (i < n && is_sep(p[i])) ++i;
  }
  // Four characters that are not separators, separators among them skipped.
  bool keyword(char key[5]) {
    for (int k = 0; k < 4; ++k) {
      skip_seps();
      if (i >= n) return false;
      key[k] = (char)p[i++];
    }
    key[4] = 0;
    return true;
  }
  // A word into buf (FDR_WORD_CHARS kept), its separator consumed.
  void word(char (&buf)[FDR_WORD_CHARS + 1]) {
    skip_seps();
    int len = 0;
    while (i < n && !is_sep(p[i])) {
      if (len < FDR_WORD_CHARS) buf[len++] = (char)p[i];
      ++i;
    }
    buf[len] = 0;
    get();  // the separator (a line break whole)
  }
  // fdr_flt_scan_to_com: the next word as a number (the "atof" rule).
  float fdr_flt_scan_to_com() {
    char buf[FDR_WORD_CHARS + 1];
    word(buf);
    return fdr_atof(buf);
  }
  // The rest of the line up to a comma or the line's end, leading blanks
  // and tabs dropped, the comma or line break consumed.
  void text(std::string* out) {
    while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
    const size_t start = i;
    while (i < n && p[i] != ',' && p[i] != '\n' && p[i] != '\r') ++i;
    out->assign((const char*)p + start, std::min(i - start, (size_t)FDR_TEXT_CHARS));
    get();
  }
  void skip_line() {
    for (int c = get(); c != -1 && c != '\n' && c != '\r';) c = get();
  }
};

// Digit value of the TIME and DATE rules: a digit its value, '+' 1, '-' -1,
// any other character, and a position past the text, 0.
int v_at(const std::string& s, size_t k) {
  if (k >= s.size()) return 0;
  const char c = s[k];
  if (c >= '0' && c <= '9') return c - '0';
  return c == '+' ? 1 : c == '-' ? -1 : 0;
}

}  // namespace

float fdr_atof(const char* word) { return finite_or_0(std::strtod(word, nullptr)); }

float fdr_entry_time(const char* word) {
  double value = 0.0;
  bool   neg = false, point = false;
  int    count = 0;
  for (const char* c = word; *c; ++c) {
    if (*c >= '0' && *c <= '9') {
      value = value * 10.0 + (*c - '0');
      count += point;
    } else if (*c == '-') {
      neg = true;
    } else if (*c == '+') {
      neg = false;
    } else if (*c == '.') {
      point = true;
    }
  }
  // A long run of digits overflows the double (then infinite, or NaN once
  // divided by an infinite power): such a time is 0.
  const double t = value / std::pow(10.0, count);
  return finite_or_0(neg ? -t : t);
}

// ===========================================================================
// [SECTION] Sounds of WARN lines
// ===========================================================================

namespace {

uint32_t le32(const unsigned char* b) {
  return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}

// The sound loader's search for four bytes: from 'at', the first place
// where they end; the position after them, or 0 when they do not occur.
size_t find4(const unsigned char* d, size_t n, size_t at, const char* four) {
  for (size_t k = at; k + 4 <= n; ++k)
    if (std::memcmp(d + k, four, 4) == 0) return k + 4;
  return 0;
}

}  // namespace

// The rules the sound loader ends the program on, in its order, so that a
// recorder file's sound is refused before the loader sees it.
const char* fdr_wav_refusal(const unsigned char* d, size_t n) {
  size_t at = find4(d, n, 0, "RIFF");
  if (!at) return "This is not a RIFF file.";
  if (!(at = find4(d, n, at, "WAVE"))) return "This is not a WAVE file.";
  if (!(at = find4(d, n, at, "fmt "))) return "WAVE file has no fmt chunk.";
  if (n - at < 4) return "Failed to read format size.";
  const uint32_t fmt_size = le32(d + at);
  at += 4;
  if (n - at < fmt_size) return "Failed to read format chunk opening sound.";
  unsigned char rec[18] = {};
  std::memcpy(rec, d + at, std::min<size_t>(fmt_size, sizeof rec));
  at += fmt_size;
  if ((rec[0] | (rec[1] << 8)) != 1) return "The sound file is not a PCM file!";
  if (le32(rec + 4) != (uint32_t)SOUND_RATE_HZ) return "This sound is not saved at 22050 hz!";
  if (!(at = find4(d, n, at, "data"))) return "WAVE file has no data chunk.";
  if (n - at < 4) return "Failed to read data size.";
  const uint32_t data_size = le32(d + at);
  at += 4;
  if (data_size == 0) return "The sound-file data chunk has no data.";
  if (n - at < data_size) return "Failed to read data chunk opening sound.";
  return nullptr;
}

namespace {

// The program's load of a WARN sound: a file that is missing or that the
// loader would end the program on is told, and its slot keeps what it held.
void real_load_sound(int slot, const std::string& file) {
  std::string path = app_path + file;
  set_dir_chars(path);
  unsigned char* begin = nullptr;
  TolvMappedFile map(SYS_map_path(path.c_str()).c_str(), &begin);
  const char*    why = begin ? fdr_wav_refusal(begin, map.size()) : "Cannot open a certain sound file!";
  if (why) {
    __MACIBM_alert(mnw.top_win, why, path, "This warning sound of the flight-data-recorder file is not loaded.", "",
                   ALERT_INFORM2, "hl_fdr", __LINE__);
    return;
  }
  soun.SOUND_fill_buffer(slot, "", file);
}

// A name from the file that is joined to the program's folder: one that
// leads out of it is refused with a log line; one that makes the path too
// long is told as the guarded copy would tell it, and refused.
bool rel_path_ok(const char* keyword, const std::string& value) {
  char err[200];
  if (IO_check_rel_path(app_path.c_str(), value.c_str(), err, sizeof err)) return true;
  if (app_path.size() + value.size() >= (size_t)C_TO_C_FIELD) {
    __MACIBM_alert(mnw.top_win, "String too long!",
                   "I can not repeat this entire string or I will overflow the alert procedure!",
                   "Here is the first part of the string, though:", (app_path + value).substr(0, 200), ALERT_INFORM2,
                   "hl_fdr", __LINE__);
    return false;
  }
  xer << "fdr_read: " << keyword << " line refused: " << err << ": " << value.substr(0, 200) << '\n';
  xer.flush();
  return false;
}

// ===========================================================================
// [SECTION] The reader
// ===========================================================================

bool key_is(const char key[5], const char* word) {
  for (int k = 0; k < 4; ++k)
    if (std::tolower((unsigned char)key[k]) != word[k]) return false;
  return true;
}

// One timed entry: its time word and its text value.
void timed_entry(fdr_lexer& in, const char key[5]) {
  char word[FDR_WORD_CHARS + 1];
  in.word(word);
  std::string value;
  in.text(&value);
  const float t = fdr_entry_time(word);
  if (key_is(key, "warn")) {
    const int n = (int)pat.warn.size();
    pat.warn.push_back({t, SOUND_NET_LO + n});
    // Past the 101st line there is no slot of its own: the replay plays
    // only the first 101, so no later sound is loaded.
    if (n < FDR_WARN_SLOTS && rel_path_ok("WARN", value)) s_sound(SOUND_NET_LO + n, value);
  } else if (key_is(key, "text")) {
    pat.text.push_back({t, value});
  } else if (key_is(key, "mark")) {
    pat.mark.push_back({t, value});
  } else {
    pat.evnt.push_back({t, finite_or_0((double)t + (double)fdr_entry_time(value.c_str()))});
  }
}

void data_row(fdr_lexer& in) {
  for (int c = 0; c < FDR_COLUMNS; ++c) fdr_column_store(c, in.fdr_flt_scan_to_com());
  if (f_max < PAT_SNAPS - 1) {
    f_max = std::clamp(f_max + 1, 0, PAT_SNAPS - 1);
    snap_save(&pat.snap[f_max], 0);
  }
}

void read_body(fdr_lexer& in) {
  char key[5];
  while (in.keyword(key)) {
    in.get();  // the one separator after a keyword, whatever it is
    if (key_is(key, "comm")) {
      in.skip_line();
    } else if (key_is(key, "acft")) {
      std::string value;
      in.text(&value);
      if (rel_path_ok("ACFT", value)) {
        acf_name = value;
        TEXT_copy(veh[0].path, (app_path + acf_name).c_str());
      }
    } else if (key_is(key, "tail")) {
      in.text(&tail_num);
    } else if (key_is(key, "time")) {
      in.text(&time_str);
      const std::string& s = time_str;
      pat.start_time_of_day = (float)(36000 * v_at(s, 0) + 3600 * v_at(s, 1) + 600 * v_at(s, 3) + 60 * v_at(s, 4) +
                                      10 * v_at(s, 6) + v_at(s, 7));
    } else if (key_is(key, "date")) {
      in.text(&date_str);
      const std::string& s = date_str;
      mnw.locl_date_jan1 =
          std::clamp(300 * v_at(s, 0) + 30 * (v_at(s, 1) - 1) + 10 * v_at(s, 3) + v_at(s, 4) - 1, 0, 364);
    } else if (key_is(key, "pres")) {
      con.sl_P_pas = finite_or_0((double)in.fdr_flt_scan_to_com() * con.hg_topas);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%3.2f", con.sl_P_pas * con.pasto_hg);
      pres_str = buf;
    } else if (key_is(key, "temp")) {
      con.sl_T_cel = finite_or_0(((double)in.fdr_flt_scan_to_com() - 32.0) / 1.8);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%1.0f", con.sl_T_cel * 1.8 + 32.0);
      temp_str = buf;
    } else if (key_is(key, "wind")) {
      const float dir = in.fdr_flt_scan_to_com(), spd = in.fdr_flt_scan_to_com();
      std::fill(std::begin(atm.set_wind_dir_mag), std::end(atm.set_wind_dir_mag), dir);
      std::fill(std::begin(atm.set_wind_spd_kts), std::end(atm.set_wind_spd_kts), spd);
      char buf[128];
      std::snprintf(buf, sizeof buf, "%1.0f deg @ %1.0f kt", dir, spd);
      wind_str = buf;
    } else if (key_is(key, "warn") || key_is(key, "text") || key_is(key, "mark") || key_is(key, "evnt")) {
      timed_entry(in, key);
    } else if (key_is(key, "cali")) {
      fdr_cor = 1;
      ref_lon = in.fdr_flt_scan_to_com();
      ref_lat = in.fdr_flt_scan_to_com();
      ref_ele = finite_or_0((double)in.fdr_flt_scan_to_com() * con.fttomtrs);
    } else if (key_is(key, "data")) {
      data_row(in);
    }
    // Anything else: the next pass reads the following four characters.
  }
}

// The header: "I" or "A" on the first line, then the version. 1: read on;
// 0: no recorder file; -1: another version (told).
int read_header(fdr_lexer& in, const std::string& name) {
  const int letter = in.peek();
  if (letter != 'I' && letter != 'A') {
    if (mnw.track_net) xer << "I could not open the file " << name << " because frst_char!='A'&&frst_char!='I'!\n";
    return 0;
  }
  in.skip_line();
  while (!in.at_end() && (in.peek() == ' ' || in.peek() == '\t' || in.peek() == '\n' || in.peek() == '\r')) in.get();
  long long found = 0;
  bool      neg = false, digits = false;
  if (in.peek() == '-' || in.peek() == '+') neg = in.get() == '-';
  while (!in.at_end() && in.peek() >= '0' && in.peek() <= '9' && found < 1000000) {
    found  = found * 10 + (in.get() - '0');
    digits = true;
  }
  if (!digits || (neg ? -found : found) != FDR_VERSION_READ) {
    __MACIBM_alert(mnw.top_win, "The following file is the wrong version for this version of Tolvik:", name,
                   "Throw that file away.",
                   "You may have to re-install Tolvik from the CD into a new folder, and throw away this folder, if "
                   "you cannot update or delete this file.",
                   ALERT_INFORM2, "hl_fdr", __LINE__);
    return -1;
  }
  in.skip_line();
  return 1;
}

}  // namespace

bool fdr_read_bytes(const unsigned char* data, size_t size, const std::string& name) {
  fdr_lexer in{data, size, 0};
  if (read_header(in, name) != 1) return false;

  zero_path();
  pat.start_time_of_day = FDR_NOON_S;
  pat.got_file          = 1;
  f_max                 = -1;
  read_body(in);

  // The aircraft of the ACFT line (or the one loaded) after the last line,
  // then the tail number, cut to what the field holds.
  s_plane(0, 0);
  TEXT_copy(veh[0].tailnum, tail_num.c_str(), std::min(tail_num.size(), sizeof veh[0].tailnum - 1));
  // A stale first row of a longer file would hide every row of this one.
  f_cen = std::clamp(f_cen, 0, std::max(f_max, 0));
  return true;
}

bool fdr_read_file(const std::string& path) {
  std::string sys = path;
  set_dir_chars(sys);
  unsigned char* begin = nullptr;
  TolvMappedFile map(sys.empty() ? nullptr : SYS_map_path(sys.c_str()).c_str(), &begin, (size_t)FDR_MAX_BYTES);
  if (!begin) {
    if (map.too_large()) IO_log_too_large("fdr_read_file", sys, (long long)map.too_large(), FDR_MAX_BYTES);
    else if (mnw.track_net) xer << "I could not open the file " << sys << " because ios::failbit!\n";
    return false;
  }
  return fdr_read_bytes(begin, map.size(), sys);
}

fdr_header_view fdr_header() {
  return {&acf_name, &tail_num, &time_str, &date_str, &pres_str, &temp_str, &wind_str, f_max, version};
}

// ===========================================================================
// [SECTION] Screen 13
// ===========================================================================

float fdr_display_dat(int row, float x, float y, const char* label, float value) {
  if (row == -1) {
    // The label in two lines on the grey band: its first five characters,
    // then from the seventh on (the sixth, a blank in most labels, is not
    // drawn). The lines sit at 317 and 307, both on the band (305 to 325):
    // a line at 297 would share its pixels with the first row at 295.
    char top[6] = {}, bottom[C_TO_C_FIELD] = {};
    const size_t len = std::strlen(label);
    std::memcpy(top, label, std::min<size_t>(len, 5));
    if (len > 6) std::memcpy(bottom, label + 6, std::min<size_t>(len - 6, sizeof bottom - 1));
    OGL_string(FDR_COLOUR, x, 317.0f, top, 9999.0f, FONT_MONO6);
    OGL_string(FDR_COLOUR, x, 307.0f, bottom, 9999.0f, FONT_MONO6);
  } else {
    // One decimal up to 9999, none above, right-aligned in six places of
    // the mono font. The number field's point, a pixel wide at this size
    // between two of its digits, made 12.9 read "00129".
    char text[32];
    if (std::fabs(value) < 999999.5f)
      std::snprintf(text, sizeof text, value > 9999.0f ? "%6.0f" : "%6.1f", (double)value);
    else
      std::snprintf(text, sizeof text, "%6.0e", (double)value);
    OGL_string(FDR_COLOUR, x, y, text, 9999.0f, FONT_MONO6);
  }
  return x + FDR_CELL_DX;
}

namespace {

// The format, as the screen explains it. A step of 10 more comes before the
// lines marked.
struct fdr_line {
  bool        gap_before;
  const char* text;
};
const fdr_line fdr_explanation[] = {
    {false, "Create a text file with any name you like that ends in '.FDR'."},
    {false, "This is a flight data recorder file, storing data from an actual Flight Data Recorder, or perhaps just a "
            "simulated flight."},
    {false, "See the INSTRUCTIONS fodler for a sample FDR file. Here are the allowable FDR entries:"},
    {true, "\tCOMM : any comment"},
    {true, "\tACFT : the aircraft file to use, with directory path from Tolvik itself, for example: Aircraft/Heavy "
           "Metal/Boeing 747.acf"},
    {false, "\tTAIL : the tail number of the aircraft, for example: N8141Q. This line must come AFTER the ACFT line."},
    {true, "\tTIME : the time of the beginning of the flight, for example: 18:54:32"},
    {false, "\tDATE : the date of the flight, for example: 03/05/02"},
    {false, "\tPRES : the sea-level pressure during the flight in inches HG, for example: 29.92"},
    {false, "\tTEMP : the sea-level temperature during the flight in degrees F, for example: 65"},
    {false, "\tWIND : the wind during the flight in degrees then knots, for example: 230,17"},
    {false, "\tCALI : the takeoff or touchdown longitude, latitude, and elevation in feet for claibration, for "
            "example: -118.34, 34.57, 456"},
    {true, "\tWARN : warning WAV file, with directory path from Tolvik itself, at a given time, for example: "
           "10,aural_alarm.wav"},
    {false, "\tTEXT : spoken text to be read aloud by the computer at a given time, for example: 10,Copilot left the "
            "cockpit here"},
    {false, "\tMARK : text marker to appear in the time slider at a given time, for example: 10,Approach began here"},
    {false, "\tEVNT : flight path to be hilighted at a given time for the event duration, for example: 10,5"},
    {true, "\tDATA : a bunch of comma-delimited floating-point numbers, following the labels in the screen below"},
    {true, "Once you have clicked below to read in the file, close this windows and play the flight in Tolvik with "
           "the VCR buttons at the top of the screen."},
};
static_assert(std::size(fdr_explanation) == 18, "the explanation has 18 lines");

}  // namespace

void manage_fdr() {
  // 1 to 3. The frame, the lower panel (table) and the upper (explanation).
  float wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  BTN_fillwin(1, 19);
  BTN_subwin(0, 15, 10, 10, 980, 410, "", &wx1, &wy1);
  BTN_subwin(0, 13, 10, wy1 + 20, 980, -1, "", &wx2, &wy2);

  // 4, 5. The scroll bars.
  BTN_horz_slider(20, wy1, 960, 11, 0.0f, 3000.0f, &x_os, 1, "", "");
  BTN_vert_slider(1005, 20, wy1 - 20, 0, f_max, &f_cen);

  // 6. The explanation.
  float y = wy2 - 20 + 10;
  for (const fdr_line& line : fdr_explanation) {
    y -= line.gap_before ? 20 : 10;
    OGL_string(FDR_TEXT_COLOUR, 15, y, line.text, 980, FONT_PROP);
  }
  const float file_y = y - 20;

  // 7. The header values.
  const std::string* values[] = {nullptr, &acf_name, &tail_num, &time_str, &date_str, &pres_str, &temp_str, &wind_str};
  const char* labels[] = {"file version:", "aircraft:", "tail number:", "time:", "date:", "pressure:",
                          "temperature:",  "wind:"};
  float hy = wy1 - 25;
  for (size_t k = 0; k < std::size(labels); ++k, hy -= 10) {
    OGL_string(FDR_COLOUR, 15, hy, labels[k], 9999, FONT_MONO6);
    if (values[k]) OGL_string(FDR_COLOUR, 100, hy, values[k]->c_str(), 9999, FONT_MONO6);
    else OGL_number(FDR_COLOUR, 100, hy, (float)version, 3, 0, FONT_MONO6);
  }

  // 8. The band behind the column labels.
  const float band_y = hy;
  OGL_grayrect(15, band_y - 20, 985, band_y, 0.5f);

  // 9. The file field: a click reads the file it names (the one chosen
  // before when the dialog was cancelled).
  wrk_path = app_path;
  if (BTN_select_file(120, file_y, &fdr_file, &fdr_path, FTYPE_FDR, 998, "Flight Data Recorder file"))
    fdr_read_file(fdr_path);

  // 10, 11. The table: the label row and at most 28 rows, each recalled
  // into the live state and read back from it.
  OGL_scissors(20, 0, 940, (float)mnw.y_res_now);
  float row_y = band_y - 10;
  for (int i = -1; i <= f_max; ++i) {
    const int r = i - f_cen;
    if (r < -1 || r > FDR_ROWS_SHOWN - 1) continue;
    row_y -= 10;
    float x = 20 - x_os;
    if (i >= 0 && pat.snap[i].byt_dat[SNAP_BYT_VALID]) snap_recall(pat.snap[i], pat.snap[i], 0.0f);
    for (int c = 0; c < FDR_COLUMNS; ++c) x = fdr_display_dat(r, x, row_y, fdr_columns[c].label, fdr_column_value(c));
  }
  OGL_scissors_end();
}

// ===========================================================================
// Tests only
// ===========================================================================

void fdr_test_set_loaders(FdrPlaneLoader plane, FdrSoundLoader sound) {
  s_plane = plane ? plane : real_load_plane;
  s_sound = sound ? sound : real_load_sound;
}

void fdr_test_reset() {
  acf_name.clear(), tail_num.clear(), time_str.clear(), date_str.clear();
  pres_str.clear(), temp_str.clear(), wind_str.clear();
  fdr_path.clear(), fdr_file.clear();
  f_max = -1, f_cen = 0, x_os = 0.0f;
}
int  fdr_test_f_cen() { return f_cen; }
void fdr_test_set_f_cen(int v) { f_cen = v; }
void fdr_test_set_x_os(float v) { x_os = v; }
void fdr_test_set_file(const std::string& name, const std::string& path) { fdr_file = name, fdr_path = path; }
