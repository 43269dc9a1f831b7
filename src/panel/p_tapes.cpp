// p_tapes.cpp -- reads the instrument specification files of the user's
// aircraft: the tape and drum geometry of the standard instruments and the
// per-type calibration pairs (needle pivots, scale radii, handle travel).
// Runs: main thread, at the end of each load of slot 0.
// Reads: veh[0].path, bmp_path, the files through the shared input stream.
// Writes: the tape, scroll and cus_dat tables.

#include "panel/p_tapes.h"

#include <array>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"

float t_bot_tape[TAPE_ROWS][2], t_top_tape[TAPE_ROWS][2];
float v_bot_tape[TAPE_ROWS][2], v_top_tape[TAPE_ROWS][2];
float misc1_tape[TAPE_ROWS][2];
float s_lft_scroll[SCROLL_ROWS][SCROLL_RECORDS], s_rgt_scroll[SCROLL_ROWS][SCROLL_RECORDS];
float t_bot_scroll[SCROLL_ROWS][SCROLL_RECORDS], t_top_scroll[SCROLL_ROWS][SCROLL_RECORDS];
float sma_tic_scroll[SCROLL_ROWS], scale_scroll[SCROLL_ROWS];
int   big_tic_scroll[SCROLL_ROWS], num_mod_scroll[SCROLL_ROWS];
float cus_dat_1[INS_TYPE_COUNT], cus_dat_2[INS_TYPE_COUNT], cus_dat_3[INS_TYPE_COUNT], cus_dat_4[INS_TYPE_COUNT];
float cus_dat_5[INS_TYPE_COUNT], cus_dat_6[INS_TYPE_COUNT], cus_dat_7[INS_TYPE_COUNT], cus_dat_8[INS_TYPE_COUNT];
static_assert(sizeof(cus_dat_1) / sizeof(cus_dat_1[0]) == INS_TYPE_COUNT, "one calibration entry per type");

// [SECTION] The files

const char* const tape_file_names[TAPE_ROWS] = {
    "cockpit:standard six:airspeed:AOA_linear.txt",
    "cockpit:standard six:airspeed:ASI_linear.txt",
    "cockpit:supplement:gmeter_linear.txt",
    "cockpit:standard six:airspeed:Mach_linear.txt",
    "cockpit:standard six:altimeters:radioalt_linear.txt",
    "cockpit:standard six:vertical speed:vvi_linear.txt",
    "cockpit:standard six:altimeters:alt_GA.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_vac.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_vac_adj.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_vac_flag.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_vac_flag_adj.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_elec_flag.txt",
    "cockpit:standard six:artificial horizons:horizon_GA_elec_flag_adj.txt",
    "cockpit:standard six:artificial horizons:horizon_glass_GA.txt",
    "cockpit:standard six:artificial horizons:horizon_glass_BC.txt",
    "cockpit:standard six:artificial horizons:horizon_glass_HM.txt",
    "cockpit:standard six:artificial horizons:horizon_small.txt",
    "cockpit:standard six:artificial horizons:horizon_small_adj.txt",
    "cockpit:EFIS:EFIS elements primary:el_horizon.txt",
    "cockpit:EFIS:EFIS elements primary:el_horizon_CDI.txt",
    "cockpit:standard six:artificial horizons:all_attitude.txt",
};
// The altimeter's tape file carries two records of five numbers.
constexpr int TAPE_ROW_ALTIMETER = 6;

const scroll_file scroll_file_names[SCROLL_ROWS] = {
    {"cockpit:standard six:altimeters:alt_linear.txt", 13, false},
    {"cockpit:standard six:altimeters:alt_GA_dig.txt", 13, false},
    {"cockpit:standard six:altimeters:alt_BC_dig.txt", 13, false},
    {"cockpit:standard six:altimeters:alt_HM_dig.txt", 13, false},
    {"cockpit:standard six:altimeters:alt_HM_small_dig.txt", 13, false},
    {"cockpit:standard six:altimeters:alt_ias_combo.txt", 13, false},
    {"cockpit:autopilot:autopilot select:ott_disp_SPD.txt", 4, false},
    {"cockpit:autopilot:autopilot select:ott_disp_HDG.txt", 3, false},
    {"cockpit:autopilot:autopilot select:ott_disp_VVI.txt", 4, false},
    {"cockpit:autopilot:autopilot select:ott_disp_ALT.txt", 3, false},
    {"cockpit:EFIS:EFIS elements primary:el_altitude.txt", 4, true},
    {"cockpit:EFIS:EFIS elements primary:el_airspeed.txt", 3, true},
    {"cockpit:HUD:HUD_altitude.txt", 4, true},
    {"cockpit:HUD:HUD_airspeed.txt", 3, true},
    {"cockpit:pressurization:set_cabin_alt.txt", 3, false},
    {"cockpit:pressurization:set_aircraft_alt.txt", 3, false},
    {"cockpit:autopilot:autopilot select:ott_disp_OBS1.txt", 3, false},
    {"cockpit:autopilot:autopilot select:ott_disp_OBS2.txt", 3, false},
};

// The types with a calibration file, as ranges with their pair counts.
struct cus_file_range {
  int lo, hi, pairs;
};
static constexpr cus_file_range CUS_RANGES[] = {
    // one pair: handles, flap handles and indicators, square engine gauges,
    // fuel and thermometers, VORs, hydraulics, gearbox gauges
    {133, 144, 1}, {148, 153, 1}, {368, 375, 1}, {408, 408, 1}, {410, 410, 1}, {413, 414, 1}, {581, 586, 1},
    {631, 632, 1}, {635, 635, 1}, {645, 646, 1}, {659, 659, 1}, {681, 681, 1},
    // two pairs: the round engine gauges, maps, adaptive airspeed and VVI
    {145, 147, 2}, {219, 224, 2}, {238, 239, 2}, {295, 316, 2}, {328, 349, 2}, {361, 367, 2}, {480, 480, 2},
    {499, 504, 2}, {513, 513, 2}, {546, 547, 2}, {570, 570, 2}, {587, 588, 2}, {663, 664, 2},
    // four pairs: the HSIs
    {245, 246, 4}, {483, 483, 4}, {557, 569, 4},
};
static constexpr auto expand_cus_ranges() {
  std::array<cus_file_type, CUS_FILE_TYPES> out{};
  size_t                                    n = 0;
  for (const cus_file_range& r : CUS_RANGES)
    for (int t = r.lo; t <= r.hi; ++t)
      if (n < out.size()) out[n++] = {t, r.pairs};
  return out;
}
static constexpr int count_cus_ranges() {
  int n = 0;
  for (const cus_file_range& r : CUS_RANGES) n += r.hi - r.lo + 1;
  return n;
}
static_assert(count_cus_ranges() == CUS_FILE_TYPES, "43 one-pair, 77 two-pair and 16 four-pair types");
const std::array<cus_file_type, CUS_FILE_TYPES> cus_file_types = expand_cus_ranges();

// These eleven files differ from their images' names in letter case.
static constexpr struct {
  int         type;
  const char* file;
} CUS_SPELLED[] = {
    {245, "cockpit:EFIS:EFIS elements primary:el_HSI_semi_circle.txt"},
    {246, "cockpit:EFIS:EFIS elements primary:el_HSI_full_circle.txt"},
    {299, "cockpit:engine:engine round:engine_mp.txt"},
    {310, "cockpit:engine:engine round dig:engine_dig_mp.txt"},
    {361, "cockpit:engine:engine round:engine_FUELP.txt"},
    {362, "cockpit:engine:engine round:engine_OILP.txt"},
    {363, "cockpit:engine:engine round:engine_OILT.txt"},
    {410, "cockpit:fuel:fuel_round_twin_GA.txt"},
    {483, "cockpit:HUD:HUD_HSI_round.txt"},
    {513, "cockpit:standard six:airspeed:Mach_round.txt"},
    {570, "cockpit:standard six:vertical speed:VVI_adap.txt"},
};
static_assert(std::size(CUS_SPELLED) == 11);

std::string cus_file_name(int type) {
  for (const auto& c : CUS_SPELLED)
    if (c.type == type) return c.file;
  if (type < 0 || type >= INS_TYPE_COUNT) return "";
  std::string p = ins_path[type];
  if (p.size() > 4) p.replace(p.size() - 4, 4, ".txt");
  return p;
}

// [SECTION] Reading

static void close_in() { inf[inf_use].close(); }

// Every file lives under "cockpit:". An aircraft folder without one (most
// have none) holds none of the 175 files: init_tapes_specs asks once, so
// that each file is not looked for there, without regard to case, in vain.
static bool s_acf_has_cockpit = true;

static std::string acf_folder() {
  const std::string acf = veh[0].path;
  const size_t      cut = acf.find_last_of("/:\\");
  return cut == std::string::npos ? std::string() : acf.substr(0, cut + 1);
}

// An instrument file holds a free line and a few records of numbers, some
// hundred bytes; a file over this is refused from its size (with a line in
// the log) and passed over as one of another version is.
constexpr long long INS_FILE_MAX_BYTES = 1ll << 20;

int open_ins_file(std::string* name) {
  // The aircraft's folder: its file's path up to the last separator.
  const std::string folder = acf_folder();
  const std::string rel    = *name;
  if (!folder.empty() && s_acf_has_cockpit) {
    *name = folder + rel;
    if (inf_open(*name, FTYPE_ANY, INS_FILE_VERSION, 0, INS_FILE_MAX_BYTES)) {
      lin_scan(*name);  // the free line
      return 1;
    }
    close_in();
  }
  *name = bmp_path + rel;
  if (inf_open(*name, FTYPE_ANY, INS_FILE_VERSION, 0, INS_FILE_MAX_BYTES)) {
    lin_scan(*name);
    return 1;
  }
  close_in();
  return 0;
}

// Records take a line each: the rest of a record's line is skipped before
// the next record. After the last record nothing is read, so a file may
// end without a line break.
static void next_record(const std::string& name, bool first) {
  if (!first) lin_scan(name);
}

static void read_tape(int row) {
  std::string name = tape_file_names[row];
  // A file found nowhere is read anyway: the closed stream fails the first
  // number, and the scanning alert names the instrument folder's path.
  open_ins_file(&name);
  const int records = row == TAPE_ROW_ALTIMETER ? 2 : 1;
  for (int c = 0; c < records; ++c) {
    next_record(name, c == 0);
    t_bot_tape[row][c] = flt_scan(name);
    t_top_tape[row][c] = flt_scan(name);
    v_bot_tape[row][c] = flt_scan(name);
    v_top_tape[row][c] = flt_scan(name);
    if (row == TAPE_ROW_ALTIMETER) misc1_tape[row][c] = flt_scan(name);
  }
  close_in();
}

static void read_scroll(int row) {
  const scroll_file& f    = scroll_file_names[row];
  std::string             name = f.name;
  open_ins_file(&name);
  for (int j = 0; j < f.records; ++j) {
    next_record(name, j == 0);
    s_lft_scroll[row][j] = flt_scan(name);
    s_rgt_scroll[row][j] = flt_scan(name);
    t_bot_scroll[row][j] = flt_scan(name);
    t_top_scroll[row][j] = flt_scan(name);
  }
  if (f.singles) {
    next_record(name, false);
    sma_tic_scroll[row] = flt_scan(name);
    next_record(name, false);
    big_tic_scroll[row] = int_scan(name);
    next_record(name, false);
    num_mod_scroll[row] = int_scan(name);
    next_record(name, false);
    scale_scroll[row] = flt_scan(name);
  }
  close_in();
}

void init_cus_specs(int type, std::string name, int pairs) {
  if (type < 0 || type >= INS_TYPE_COUNT) return;
  if (!open_ins_file(&name)) return;
  float* const dat[8] = {cus_dat_1, cus_dat_2, cus_dat_3, cus_dat_4, cus_dat_5, cus_dat_6, cus_dat_7, cus_dat_8};
  const int    n      = pairs < 0 ? 0 : pairs > 4 ? 4 : pairs;
  for (int p = 0; p < n; ++p) {
    next_record(name, p == 0);
    dat[2 * p][type]     = flt_scan(name);
    dat[2 * p + 1][type] = flt_scan(name);
  }
  close_in();
}

void init_tapes_specs() {
  float* const dat[8] = {cus_dat_1, cus_dat_2, cus_dat_3, cus_dat_4, cus_dat_5, cus_dat_6, cus_dat_7, cus_dat_8};
  for (float* d : dat)
    for (int t = 0; t < INS_TYPE_COUNT; ++t) d[t] = 0.0f;
  const std::string folder = acf_folder();
  s_acf_has_cockpit        = !folder.empty() && SYS_is_dir(SYS_map_path((folder + "cockpit").c_str()).c_str());
  for (int row = 0; row < TAPE_ROWS; ++row) read_tape(row);
  for (int row = 0; row < SCROLL_ROWS; ++row) read_scroll(row);
  for (const cus_file_type& c : cus_file_types) init_cus_specs(c.type, cus_file_name(c.type), c.pairs);
  s_acf_has_cockpit = true;  // open_ins_file called alone looks everywhere
}
