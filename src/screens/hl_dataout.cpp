// hl_dataout.cpp -- the 120 data groups: the row table, the group processor
// sub_out_dat in its nine modes, recordings and the graph history, and the
// world step's data output.
// Runs: main thread only; from the UDP receiver (mode 0), the world step
// (modes 1, 2, 4), the 2-D overlay (6, 7), the data screen (5, 8) and
// set_dataoutput_params (3).
// Reads: the fields each row names, stl.text (labels), mnw, net.  Writes:
// net_data, the graph history, dat ("Data.out"), xer (traces), and for
// received values the named fields and net's getting_ flags.
//
// Index
//   [Row table]         cell kinds, the 120 rows
//   [Use rules]         use_data
//   [Rows at the call]  in_out_dat
//   [Processor]         sub_out_dat: column names, output values, modes 0-8
//   [Recordings]        set_dataoutput_params, DAT_output_per_frame

#include "screens/hl_dataout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>

#include "aircraft/FUNCT.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/wind.h"
#include "shell/HL_GRAPH.h"

// The receiver leaves one group's eight values here before it calls in_out_dat in mode 0, which
// takes no value arguments of its own. Nothing in the processor clears them afterwards, so a cell
// that is not meant to change must be set to DAT_NO_APPLY before each call, or a value left from
// the previous group is applied to the next one.
float v1_global_rcv, v2_global_rcv, v3_global_rcv, v4_global_rcv;
float v5_global_rcv, v6_global_rcv, v7_global_rcv, v8_global_rcv;

// Indexed by graph slot, cell and sample. The slot is the position among the groups chosen for the
// graph and not the group number: with groups 3 and 17 chosen, group 17 fills slot 1. The last
// index is a ring shared by all slots and by grf_time, and cntr names its newest sample.
float grf_data[GRF_SLOTS][DAT_CELLS][GRF_SAMPLES];
float grf_time[GRF_SAMPLES];
// The value of mnw.totl_time at the last set_dataoutput_params. Subtracting it makes the stored
// sample times count from the start of the recording instead of from the start of the session.
float grf_time_start = 0.0f;
// Newest sample of the ring. It is advanced before a frame's first write, so from 0 the first
// sample lands at index 1, and after GRF_SAMPLES - 1 it returns to 0 and overwrites the oldest
// data.
int   cntr           = 0;

namespace {

constexpr char kSrc[] = "hl_dataout";

// ---------------------------------------------------------------------------
// [Row table]
// Each cell is read through small functions so that the row yields the
// field's address, the conversion and any copy at the moment of the call.
// ---------------------------------------------------------------------------
enum cell_kind : uint8_t { CELL_EMPTY, CELL_FLOAT, CELL_INT, CELL_COPY };

// The functions are plain pointers made from lambdas without captures, so a cell can carry no
// state of its own. Whatever varies between calls, such as the instruments' side or the weapon
// slot, is looked up from globals when the function runs. Which pointers are set depends on kind:
// a float or int cell has 'at', a copy cell has 'copy', an empty cell has none.
struct cell_def {
  void* (*at)();     // the field (float and int cells)
  // Called on each use and never cached, because several factors change in flight: group 3 divides
  // by con.lcl_a and group 0 by mnw.prd_FM. Int cells leave it null and receive the DAT_IS_INT
  // marker in in_out_dat instead.
  float (*conv)();   // the conversion factor; nullptr: 1.0
  float (*copy)();   // a copy cell's value
  cell_kind kind;
};

// A row's position in kRows is its group number, since in_out_dat indexes the table directly. The
// numbers in the comments beside the rows are for the reader alone, so inserting or moving a row
// renumbers the groups after it, in the settings and in the packets.
struct row_def {
  int      label;  // language text of the title and column names
  // One character per cell plus the terminating NUL that the string literal brings. A dot does not
  // block a received value. It leaves the flag alone: in group 101 ("..xx....") the first two
  // cells are written without touching net.getting_FD, while the third and fourth raise it.
  char     mask[DAT_CELLS + 1];  // 'x': a received value here raises the flag
  int      rule;   // use rule, see use_data
  // Several rows may share one flag: groups 65 to 71 all raise net.getting_indcons, and 106 and
  // 107 both raise net.getting_annuns. The processor sets it to 1 and never lowers it, so clearing
  // belongs to the code that owns the flag.
  int32_t* flag;   // override flag raised by received values, or nullptr
  cell_def cell[DAT_CELLS];
};

// Typed so that a float cell can only name a float field and an int cell a
// 32-bit int (the failure words travel as their bit patterns).
void* float_field(float& f) { return &f; }
void* int_field(int32_t& i) { return &i; }
// The readers copy the four bytes into an int32_t, so a word with its top bit set comes out
// negative: 0x80000000 reads as -2147483648. A received value is stored through the same signed
// form.
void* int_field(uint32_t& i) { return &i; }

// Gear whose tyre steers (group 9): the design's choice kept in range.
flt_gear_struct& steer_gear() { return flt[0].gear[std::clamp(veh[0].gear_steer_EN, 0, FLT_GEAR_COUNT - 1)]; }

// The instruments' side (ins_emer01) and the receiver the distance
// read-out follows (nav.DME_01, which a received value may set to
// anything), kept within their arrays.
int emer_side() { return std::clamp((int)ins_emer01, 0, 1); }
// Cells 2 to 5 of group 95 go through this index, and cell 6 is the index itself. In mode 0 all
// eight addresses are taken before any value is written, so a newly received nav.DME_01 redirects
// those cells from the next call on, not within the same group.
int dme_src() { return std::clamp((int)nav.DME_01, 0, NAV_RECEIVERS - 1); }

// Groups chosen for the network beyond what one packet holds, as last
// logged.
int s_logged_dropped = 0;

// Group 110 reads the weapon slot chosen when its row is built.
int               s_weapon_slot = 0;
// Relies on s_weapon_slot having been set in the same in_out_dat call, just before the row's
// copies are taken. The slot sits in a file variable because the cells' lambdas have nowhere else
// to get it from.
const wpn_struct& dat_weapon() { return veh[0].wpn[s_weapon_slot]; }

// The last weapon slot 0 to 23 that can exist and flies free in action
// mode 1; slot 0 when none does.
int pick_weapon_slot() {
  // Slot 0 doubles as the answer for "none found", so the eight cells of group 110 always have a
  // weapon entry to read, and the result alone does not tell whether slot 0 qualified.
  int slot = 0;
  // There is no early exit, so the highest match wins: if slots 2 and 7 both qualify the result is
  // 7. The loop indexes veh[0].wpn without a check of its own and counts on in_out_dat having
  // compared that array's size with VEH_WPN first.
  for (int s = 0; s < 24; s++)
    if (wpn_can_exist(0, s) && veh[0].wpn[s].free_flyer != 0 && veh[0].wpn[s].action_mode == 1) slot = s;
  return slot;
}

// Each macro expands to one braced cell_def, in member order: field, factor, copy, kind. They
// exist for the table alone and are undefined right after it, which keeps short names such as INT
// out of the rest of the code.
#define NONE {nullptr, nullptr, nullptr, CELL_EMPTY}
#define FLD(path) {[]() -> void* { return float_field(path); }, nullptr, nullptr, CELL_FLOAT}
// The factor is what turns the stored unit into the output unit, and a received value is divided
// by it on the way back. For mnw.locl_time the factor is 1/3600, so 43200 seconds goes out as
// about 12 hours, and a received 12 is stored as about 43200 seconds.
#define FLDC(path, cv) \
  {[]() -> void* { return float_field(path); }, []() -> float { return (cv); }, nullptr, CELL_FLOAT}
#define INT(path) {[]() -> void* { return int_field(path); }, nullptr, nullptr, CELL_INT}
// The arguments come as value then factor, while cell_def holds the factor before the copy, hence
// the swapped lambdas. Use this for something that is not to be written from outside, or that is
// not a plain float field: the call works on a temporary, so a received value never reaches the
// source.
#define CPY(value, cv) {nullptr, []() -> float { return (cv); }, []() -> float { return (value); }, CELL_COPY}

// Group, label text, mask, use rule, override flag, cells 1 to 8.
const row_def kRows[DAT_GROUPS] = {
    /*   0 */ {409, "........", 8, nullptr, {
        CPY(1.0f, 1.0f / mnw.prd_FM), FLD(mnw.rt_rat_FM), NONE, INT(ren.num_rwy_finds), INT(ren.num_fas_finds),
        INT(ren.num_slo_finds), INT(ren.num_patches), INT(ren.num_objects)}},
    /*   1 */ {410, "........", 8, nullptr, {
        FLD(mnw.totl_time), FLD(mnw.timr_time), FLDC(mnw.locl_time, 1.0f / 3600), FLDC(mnw.zulu_time, 1.0f / 3600),
        NONE, NONE, NONE, INT(mnw.paused)}},
    /*   2 */ {411, "........", 8, nullptr, {
        FLDC(flt[0].AV_msc, con.msctokts), FLD(flt[0].ind_v_kts[emer_side()]),
        FLDC(flt[0].AV_msc, con.msctokts * con.nm_to_sm), FLDC(flt[0].ind_v_kts[emer_side()], con.nm_to_sm),
        FLD(flt[0].ind_vvi_fpm[emer_side()]), NONE, FLDC(flt[0].V_msc, con.msctokts),
        FLDC(flt[0].V_msc, con.msctokts * con.nm_to_sm)}},
    /*   3 */ {412, "........", 8, nullptr, {
        FLDC(flt[0].AV_msc, 1.0f / con.lcl_a), FLD(flt[0].g_nrml), FLDC(flt[0].g_axil, -1.0f), FLD(flt[0].g_side),
        NONE, NONE, NONE, NONE}},
    /*   4 */ {414, "........", 8, nullptr, {
        FLDC(con.sl_P_pas, con.pasto_hg), FLD(con.sl_T_cel), CPY(wind.final_spd_msc, con.msctokts),
        CPY(wind.final_dir_true, 1.0f), NONE, NONE, NONE, NONE}},
    /*   5 */ {415, "........", 8, nullptr, {
        FLDC(con.lcl_P_pas, con.pasto_hg), FLD(con.lcl_T_cel), FLD(con.lcl_T_cel_total),
        FLDC(con.lcl_g, con.mtrstoft), FLD(con.lcl_sig), FLDC(flt[0].Qstatic, con.meptoenp),
        FLDC(con.lcl_a, con.msctokts), FLD(atm.level_rat_acf)}},
    /*   6 */ {416, "........", 8, nullptr, {
        FLD(nav.baro_setting_HG[0]), FLD(flt[0].engn[0].sigma), NONE, FLD(flt[0].gyr_force[emer_side()]),
        FLD(flt[0].gyr_force[emer_side() + 2]), NONE, FLD(flt[0].gyr_spin[emer_side()]),
        FLD(flt[0].gyr_spin[emer_side() + 2])}},
    /*   7 */ {417, "xxxxx...", 8, &net.getting_rawjoy, {
        FLD(mnw.YK_ptch), FLD(mnw.YK_roll), FLD(mnw.YK_hdng), FLD(flt[0].swdi_rqst), FLD(flt[0].vect_rqst), NONE,
        NONE, NONE}},
    /*   8 */ {418, "xxx.....", 8, &net.getting_astab, {
        FLD(mnw.AS_ptch), FLD(mnw.AS_roll), FLD(mnw.AS_hdng), NONE, NONE, NONE, NONE, NONE}},
    /*   9 */ {419, "xxxx....", 8, &net.getting_flightcons, {
        FLD(flt[0].FC_ptch), FLD(flt[0].FC_roll), FLD(flt[0].FC_hdng), FLD(steer_gear().tire_steer), NONE, NONE, NONE,
        NONE}},
    /*  10 */ {420, "........", 8, nullptr, {
        FLD(flt[0].swdi_rat), FLD(veh[0].wing[8].sweepnow), FLD(veh[0].wing[10].sweepnow),
        FLD(veh[0].wing[12].sweepnow), FLD(veh[0].wing[16].sweepnow), FLD(flt[0].vect_rat), NONE, NONE}},
    /*  11 */ {421, "........", 8, nullptr, {
        FLD(flt[0].elev_trim), FLD(flt[0].ailn_trim), FLD(flt[0].rudd_trim), FLD(flt[0].rotr_trim),
        FLD(flt[0].handle_rat_req), FLD(flt[0].fla1_rat), FLD(flt[0].slat_rat), FLD(flt[0].sbrk_rqst)}},
    /*  12 */ {422, "xxxx....", 8, &net.getting_gearbrake, {
        INT(flt[0].gear_handle), FLD(stg.parkbrake), FLD(stg.l_brake_add), FLD(stg.r_brake_add), NONE, NONE, NONE,
        NONE}},
    /*  13 */ {423, "........", 8, nullptr, {
        FLDC(flt[0].M, con.nmtoftlb), FLDC(flt[0].L, con.nmtoftlb), FLDC(flt[0].N, con.nmtoftlb), NONE, NONE, NONE,
        NONE, NONE}},
    /*  14 */ {424, "........", 8, nullptr, {
        FLD(flt[0].Qdot), FLD(flt[0].Pdot), FLD(flt[0].Rdot), NONE, NONE, NONE, NONE, NONE}},
    /*  15 */ {425, "........", 8, nullptr, {
        FLD(flt[0].Q), FLD(flt[0].P), FLD(flt[0].R), NONE, NONE, NONE, NONE, NONE}},
    /*  16 */ {426, "........", 8, nullptr, {
        FLD(flt[0].the), FLD(flt[0].phi), FLD(flt[0].psi), FLD(flt[0].psi_mag_act), FLD(env.mag_var),
        FLD(nav.hdg_hold_mag[0]), NONE, NONE}},
    /*  17 */ {413, "........", 8, nullptr, {
        FLD(flt[0].alpha), FLD(flt[0].beta), FLD(flt[0].h_path), FLD(flt[0].v_path), NONE, NONE, NONE,
        FLD(flt[0].ind_slip_deg)}},
    /*  18 */ {427, "........", 8, nullptr, {
        FLD(flt[0].dat_lat), FLD(flt[0].dat_lon), FLDC(flt[0].dat_ele, con.mtrstoft),
        FLDC(flt[0].y_agl_mtr, con.mtrstoft), NONE, FLD(flt[0].ind_h_ft[emer_side()]), FLD(env.lat_sou),
        FLD(env.lon_wes)}},
    /*  19 */ {428, "........", 8, nullptr, {
        FLD(flt[0].dat_x), FLD(flt[0].dat_y), FLD(flt[0].dat_z), NONE, NONE, NONE,
        FLDC(mnw.dis_travelled, con.mtrstoft), FLDC(mnw.dis_travelled, con.mtrstonm)}},
    /*  20 */ {429, "........", 8, nullptr, {
        FLD(flt[0].dat_lat), FLD(flt[1].dat_lat), FLD(flt[2].dat_lat), FLD(flt[3].dat_lat), FLD(flt[4].dat_lat),
        FLD(flt[5].dat_lat), FLD(flt[6].dat_lat), FLD(flt[7].dat_lat)}},
    /*  21 */ {430, "........", 8, nullptr, {
        FLD(flt[0].dat_lon), FLD(flt[1].dat_lon), FLD(flt[2].dat_lon), FLD(flt[3].dat_lon), FLD(flt[4].dat_lon),
        FLD(flt[5].dat_lon), FLD(flt[6].dat_lon), FLD(flt[7].dat_lon)}},
    /*  22 */ {431, "........", 8, nullptr, {
        FLDC(flt[0].dat_ele, con.mtrstoft), FLDC(flt[1].dat_ele, con.mtrstoft), FLDC(flt[2].dat_ele, con.mtrstoft),
        FLDC(flt[3].dat_ele, con.mtrstoft), FLDC(flt[4].dat_ele, con.mtrstoft), FLDC(flt[5].dat_ele, con.mtrstoft),
        FLDC(flt[6].dat_ele, con.mtrstoft), FLDC(flt[7].dat_ele, con.mtrstoft)}},
    /*  23 */ {432, "........", 0, nullptr, {
        FLD(flt[0].engn[0].thro_ref), FLD(flt[0].engn[1].thro_ref), FLD(flt[0].engn[2].thro_ref),
        FLD(flt[0].engn[3].thro_ref), FLD(flt[0].engn[4].thro_ref), FLD(flt[0].engn[5].thro_ref),
        FLD(flt[0].engn[6].thro_ref), FLD(flt[0].engn[7].thro_ref)}},
    /*  24 */ {433, "........", 0, nullptr, {
        INT(flt[0].engn[0].prop_mode), INT(flt[0].engn[1].prop_mode), INT(flt[0].engn[2].prop_mode),
        INT(flt[0].engn[3].prop_mode), INT(flt[0].engn[4].prop_mode), INT(flt[0].engn[5].prop_mode),
        INT(flt[0].engn[6].prop_mode), INT(flt[0].engn[7].prop_mode)}},
    /*  25 */ {434, "........", 6, nullptr, {
        FLDC(flt[0].engn[0].prop_rsc, con.rsctorpm), FLDC(flt[0].engn[1].prop_rsc, con.rsctorpm),
        FLDC(flt[0].engn[2].prop_rsc, con.rsctorpm), FLDC(flt[0].engn[3].prop_rsc, con.rsctorpm),
        FLDC(flt[0].engn[4].prop_rsc, con.rsctorpm), FLDC(flt[0].engn[5].prop_rsc, con.rsctorpm),
        FLDC(flt[0].engn[6].prop_rsc, con.rsctorpm), FLDC(flt[0].engn[7].prop_rsc, con.rsctorpm)}},
    /*  26 */ {435, "........", 0, nullptr, {
        FLD(flt[0].engn[0].mixt), FLD(flt[0].engn[1].mixt), FLD(flt[0].engn[2].mixt), FLD(flt[0].engn[3].mixt),
        FLD(flt[0].engn[4].mixt), FLD(flt[0].engn[5].mixt), FLD(flt[0].engn[6].mixt), FLD(flt[0].engn[7].mixt)}},
    /*  27 */ {436, "........", 6, nullptr, {
        FLD(flt[0].engn[0].heat), FLD(flt[0].engn[1].heat), FLD(flt[0].engn[2].heat), FLD(flt[0].engn[3].heat),
        FLD(flt[0].engn[4].heat), FLD(flt[0].engn[5].heat), FLD(flt[0].engn[6].heat), FLD(flt[0].engn[7].heat)}},
    /*  28 */ {437, "........", 6, nullptr, {
        FLD(flt[0].engn[0].cowl), FLD(flt[0].engn[1].cowl), FLD(flt[0].engn[2].cowl), FLD(flt[0].engn[3].cowl),
        FLD(flt[0].engn[4].cowl), FLD(flt[0].engn[5].cowl), FLD(flt[0].engn[6].cowl), FLD(flt[0].engn[7].cowl)}},
    /*  29 */ {438, "........", 0, nullptr, {
        INT(flt[0].engn[0].ignition), INT(flt[0].engn[1].ignition), INT(flt[0].engn[2].ignition),
        INT(flt[0].engn[3].ignition), INT(flt[0].engn[4].ignition), INT(flt[0].engn[5].ignition),
        INT(flt[0].engn[6].ignition), INT(flt[0].engn[7].ignition)}},
    /*  30 */ {458, "........", 0, nullptr, {
        FLD(stg.start_time[0]), FLD(stg.start_time[1]), FLD(stg.start_time[2]), FLD(stg.start_time[3]),
        FLD(stg.start_time[4]), FLD(stg.start_time[5]), FLD(stg.start_time[6]), FLD(stg.start_time[7])}},
    /*  31 */ {439, "........", 5, nullptr, {
        FLDC(flt[0].engn[0].power, con.watttohp), FLDC(flt[0].engn[1].power, con.watttohp),
        FLDC(flt[0].engn[2].power, con.watttohp), FLDC(flt[0].engn[3].power, con.watttohp),
        FLDC(flt[0].engn[4].power, con.watttohp), FLDC(flt[0].engn[5].power, con.watttohp),
        FLDC(flt[0].engn[6].power, con.watttohp), FLDC(flt[0].engn[7].power, con.watttohp)}},
    /*  32 */ {440, "........", 5, nullptr, {
        FLDC(flt[0].engn[0].thrust, con.ntntolbs), FLDC(flt[0].engn[1].thrust, con.ntntolbs),
        FLDC(flt[0].engn[2].thrust, con.ntntolbs), FLDC(flt[0].engn[3].thrust, con.ntntolbs),
        FLDC(flt[0].engn[4].thrust, con.ntntolbs), FLDC(flt[0].engn[5].thrust, con.ntntolbs),
        FLDC(flt[0].engn[6].thrust, con.ntntolbs), FLDC(flt[0].engn[7].thrust, con.ntntolbs)}},
    /*  33 */ {441, "........", 1, nullptr, {
        FLDC(flt[0].engn[0].TRQ_nm, con.nmtoftlb), FLDC(flt[0].engn[1].TRQ_nm, con.nmtoftlb),
        FLDC(flt[0].engn[2].TRQ_nm, con.nmtoftlb), FLDC(flt[0].engn[3].TRQ_nm, con.nmtoftlb),
        FLDC(flt[0].engn[4].TRQ_nm, con.nmtoftlb), FLDC(flt[0].engn[5].TRQ_nm, con.nmtoftlb),
        FLDC(flt[0].engn[6].TRQ_nm, con.nmtoftlb), FLDC(flt[0].engn[7].TRQ_nm, con.nmtoftlb)}},
    /*  34 */ {522, "........", 0, nullptr, {
        FLDC(flt[0].engn[0].tacrad_ENGN, con.rsctorpm), FLDC(flt[0].engn[1].tacrad_ENGN, con.rsctorpm),
        FLDC(flt[0].engn[2].tacrad_ENGN, con.rsctorpm), FLDC(flt[0].engn[3].tacrad_ENGN, con.rsctorpm),
        FLDC(flt[0].engn[4].tacrad_ENGN, con.rsctorpm), FLDC(flt[0].engn[5].tacrad_ENGN, con.rsctorpm),
        FLDC(flt[0].engn[6].tacrad_ENGN, con.rsctorpm), FLDC(flt[0].engn[7].tacrad_ENGN, con.rsctorpm)}},
    /*  35 */ {442, "........", 6, nullptr, {
        FLDC(flt[0].engn[0].tacrad_PROP, con.rsctorpm), FLDC(flt[0].engn[1].tacrad_PROP, con.rsctorpm),
        FLDC(flt[0].engn[2].tacrad_PROP, con.rsctorpm), FLDC(flt[0].engn[3].tacrad_PROP, con.rsctorpm),
        FLDC(flt[0].engn[4].tacrad_PROP, con.rsctorpm), FLDC(flt[0].engn[5].tacrad_PROP, con.rsctorpm),
        FLDC(flt[0].engn[6].tacrad_PROP, con.rsctorpm), FLDC(flt[0].engn[7].tacrad_PROP, con.rsctorpm)}},
    /*  36 */ {443, "xxxxxxxx", 6, &net.getting_prop, {
        FLD(flt[0].engn[0].pitch_deg_use), FLD(flt[0].engn[1].pitch_deg_use), FLD(flt[0].engn[2].pitch_deg_use),
        FLD(flt[0].engn[3].pitch_deg_use), FLD(flt[0].engn[4].pitch_deg_use), FLD(flt[0].engn[5].pitch_deg_use),
        FLD(flt[0].engn[6].pitch_deg_use), FLD(flt[0].engn[7].pitch_deg_use)}},
    /*  37 */ {444, "........", 5, nullptr, {
        FLDC(flt[0].engn[0].DVinc, con.msctokts), FLDC(flt[0].engn[1].DVinc, con.msctokts),
        FLDC(flt[0].engn[2].DVinc, con.msctokts), FLDC(flt[0].engn[3].DVinc, con.msctokts),
        FLDC(flt[0].engn[4].DVinc, con.msctokts), FLDC(flt[0].engn[5].DVinc, con.msctokts),
        FLDC(flt[0].engn[6].DVinc, con.msctokts), FLDC(flt[0].engn[7].DVinc, con.msctokts)}},
    /*  38 */ {446, "........", 0, nullptr, {
        FLD(flt[0].engn[0].N1), FLD(flt[0].engn[1].N1), FLD(flt[0].engn[2].N1), FLD(flt[0].engn[3].N1),
        FLD(flt[0].engn[4].N1), FLD(flt[0].engn[5].N1), FLD(flt[0].engn[6].N1), FLD(flt[0].engn[7].N1)}},
    /*  39 */ {9, "........", 0, nullptr, {
        FLD(flt[0].engn[0].N2), FLD(flt[0].engn[1].N2), FLD(flt[0].engn[2].N2), FLD(flt[0].engn[3].N2),
        FLD(flt[0].engn[4].N2), FLD(flt[0].engn[5].N2), FLD(flt[0].engn[6].N2), FLD(flt[0].engn[7].N2)}},
    /*  40 */ {445, "........", 2, nullptr, {
        FLD(flt[0].engn[0].MPR), FLD(flt[0].engn[1].MPR), FLD(flt[0].engn[2].MPR), FLD(flt[0].engn[3].MPR),
        FLD(flt[0].engn[4].MPR), FLD(flt[0].engn[5].MPR), FLD(flt[0].engn[6].MPR), FLD(flt[0].engn[7].MPR)}},
    /*  41 */ {447, "........", 3, nullptr, {
        FLD(flt[0].engn[0].EPR), FLD(flt[0].engn[1].EPR), FLD(flt[0].engn[2].EPR), FLD(flt[0].engn[3].EPR),
        FLD(flt[0].engn[4].EPR), FLD(flt[0].engn[5].EPR), FLD(flt[0].engn[6].EPR), FLD(flt[0].engn[7].EPR)}},
    /*  42 */ {448, "xxxxxxxx", 0, &net.getting_FF, {
        FLDC(flt[0].engn[0].FF_kgs, con.kgstolbh), FLDC(flt[0].engn[1].FF_kgs, con.kgstolbh),
        FLDC(flt[0].engn[2].FF_kgs, con.kgstolbh), FLDC(flt[0].engn[3].FF_kgs, con.kgstolbh),
        FLDC(flt[0].engn[4].FF_kgs, con.kgstolbh), FLDC(flt[0].engn[5].FF_kgs, con.kgstolbh),
        FLDC(flt[0].engn[6].FF_kgs, con.kgstolbh), FLDC(flt[0].engn[7].FF_kgs, con.kgstolbh)}},
    /*  43 */ {450, "........", 0, nullptr, {
        FLD(flt[0].engn[0].ITT), FLD(flt[0].engn[1].ITT), FLD(flt[0].engn[2].ITT), FLD(flt[0].engn[3].ITT),
        FLD(flt[0].engn[4].ITT), FLD(flt[0].engn[5].ITT), FLD(flt[0].engn[6].ITT), FLD(flt[0].engn[7].ITT)}},
    /*  44 */ {449, "........", 0, nullptr, {
        FLD(flt[0].engn[0].EGT), FLD(flt[0].engn[1].EGT), FLD(flt[0].engn[2].EGT), FLD(flt[0].engn[3].EGT),
        FLD(flt[0].engn[4].EGT), FLD(flt[0].engn[5].EGT), FLD(flt[0].engn[6].EGT), FLD(flt[0].engn[7].EGT)}},
    /*  45 */ {457, "........", 0, nullptr, {
        FLD(flt[0].engn[0].CHT), FLD(flt[0].engn[1].CHT), FLD(flt[0].engn[2].CHT), FLD(flt[0].engn[3].CHT),
        FLD(flt[0].engn[4].CHT), FLD(flt[0].engn[5].CHT), FLD(flt[0].engn[6].CHT), FLD(flt[0].engn[7].CHT)}},
    /*  46 */ {451, "........", 0, nullptr, {
        FLD(flt[0].engn[0].OILP), FLD(flt[0].engn[1].OILP), FLD(flt[0].engn[2].OILP), FLD(flt[0].engn[3].OILP),
        FLD(flt[0].engn[4].OILP), FLD(flt[0].engn[5].OILP), FLD(flt[0].engn[6].OILP), FLD(flt[0].engn[7].OILP)}},
    /*  47 */ {452, "........", 0, nullptr, {
        FLD(flt[0].engn[0].OILT), FLD(flt[0].engn[1].OILT), FLD(flt[0].engn[2].OILT), FLD(flt[0].engn[3].OILT),
        FLD(flt[0].engn[4].OILT), FLD(flt[0].engn[5].OILT), FLD(flt[0].engn[6].OILT), FLD(flt[0].engn[7].OILT)}},
    /*  48 */ {519, "........", 0, nullptr, {
        FLD(flt[0].engn[0].gen_amp), FLD(flt[0].engn[1].gen_amp), FLD(flt[0].engn[2].gen_amp),
        FLD(flt[0].engn[3].gen_amp), FLD(flt[0].engn[4].gen_amp), FLD(flt[0].engn[5].gen_amp),
        FLD(flt[0].engn[6].gen_amp), FLD(flt[0].engn[7].gen_amp)}},
    /*  49 */ {453, "........", 0, nullptr, {
        FLD(flt[0].engn[0].bat_amp), FLD(flt[0].engn[1].bat_amp), FLD(flt[0].engn[2].bat_amp),
        FLD(flt[0].engn[3].bat_amp), FLD(flt[0].engn[4].bat_amp), FLD(flt[0].engn[5].bat_amp),
        FLD(flt[0].engn[6].bat_amp), FLD(flt[0].engn[7].bat_amp)}},
    /*  50 */ {454, "........", 0, nullptr, {
        FLD(flt[0].engn[0].bat_volt), FLD(flt[0].engn[1].bat_volt), FLD(flt[0].engn[2].bat_volt),
        FLD(flt[0].engn[3].bat_volt), FLD(flt[0].engn[4].bat_volt), FLD(flt[0].engn[5].bat_volt),
        FLD(flt[0].engn[6].bat_volt), FLD(flt[0].engn[7].bat_volt)}},
    /*  51 */ {455, "........", 0, nullptr, {
        INT(stg.fuel_pump[0]), INT(stg.fuel_pump[1]), INT(stg.fuel_pump[2]), INT(stg.fuel_pump[3]),
        INT(stg.fuel_pump[4]), INT(stg.fuel_pump[5]), INT(stg.fuel_pump[6]), INT(stg.fuel_pump[7])}},
    /*  52 */ {370, "........", 0, nullptr, {
        INT(stg.idle_speed[0]), INT(stg.idle_speed[1]), INT(stg.idle_speed[2]), INT(stg.idle_speed[3]),
        INT(stg.idle_speed[4]), INT(stg.idle_speed[5]), INT(stg.idle_speed[6]), INT(stg.idle_speed[7])}},
    /*  53 */ {456, "........", 0, nullptr, {
        INT(stg.generator[0]), INT(stg.generator[1]), INT(stg.generator[2]), INT(stg.generator[3]),
        INT(stg.generator[4]), INT(stg.generator[5]), INT(stg.generator[6]), INT(stg.generator[7])}},
    /*  54 */ {45, "........", 0, nullptr, {
        INT(stg.inverter[0]), INT(stg.inverter[1]), INT(stg.igniter[0]), INT(stg.igniter[1]), INT(stg.igniter[2]),
        INT(stg.igniter[3]), INT(stg.igniter[4]), INT(stg.igniter[5])}},
    /*  55 */ {10, "........", 0, nullptr, {
        INT(stg.fadec_on[0]), INT(stg.fadec_on[1]), INT(stg.fadec_on[2]), INT(stg.fadec_on[3]), INT(stg.fadec_on[4]),
        INT(stg.fadec_on[5]), INT(stg.fadec_on[6]), INT(stg.fadec_on[7])}},
    /*  56 */ {46, "........", 0, nullptr, {
        INT(stg.igniter[0]), INT(stg.igniter[1]), INT(stg.igniter[2]), INT(stg.igniter[3]), INT(stg.igniter[4]),
        INT(stg.igniter[5]), INT(stg.igniter[6]), INT(stg.igniter[7])}},
    /*  57 */ {476, "........", 8, nullptr, {
        FLDC(flt[0].m_fixed, con.kgstolbs), FLDC(flt[0].m_fuel_total, con.kgstolbs),
        FLDC(flt[0].m_fuel[0], con.kgstolbs), FLDC(flt[0].m_fuel[1], con.kgstolbs),
        FLDC(flt[0].m_fuel[2], con.kgstolbs), FLDC(flt[0].m_jettison, con.kgstolbs), NONE, NONE}},
    /*  58 */ {477, "........", 8, nullptr, {
        FLDC(veh[0].m_empty, con.kgstolbs), FLDC(flt[0].m_total, con.kgstolbs), FLDC(veh[0].m_max, con.kgstolbs),
        NONE, FLDC(flt[0].cgz_ref_to_default, con.mtrstoft), NONE, NONE, NONE}},
    /*  59 */ {459, "........", 8, nullptr, {
        FLDC(flt[0].lift_path_axis, con.ntntolbs), FLDC(flt[0].drag_path_axis, con.ntntolbs),
        FLDC(flt[0].side_path_axis, con.ntntolbs), NONE, NONE, NONE, NONE, NONE}},
    /*  60 */ {460, "........", 8, nullptr, {
        FLDC(flt[0].fnrml_prop_acf, con.ntntolbs), FLDC(flt[0].faxil_prop_acf, -con.ntntolbs),
        FLDC(flt[0].fside_prop_acf, con.ntntolbs), NONE, NONE, NONE, NONE, NONE}},
    /*  61 */ {461, "........", 7, nullptr, {
        FLDC(flt[0].gear[0].tire_vrt_frc_veh, con.ntntolbs), FLDC(flt[0].gear[1].tire_vrt_frc_veh, con.ntntolbs),
        FLDC(flt[0].gear[2].tire_vrt_frc_veh, con.ntntolbs), FLDC(flt[0].gear[3].tire_vrt_frc_veh, con.ntntolbs),
        FLDC(flt[0].gear[4].tire_vrt_frc_veh, con.ntntolbs), FLDC(flt[0].gear[5].tire_vrt_frc_veh, con.ntntolbs),
        NONE, NONE}},
    /*  62 */ {462, "........", 7, nullptr, {
        FLDC(flt[0].gear[0].tire_vrt_def_veh, con.mtrstoft), FLDC(flt[0].gear[1].tire_vrt_def_veh, con.mtrstoft),
        FLDC(flt[0].gear[2].tire_vrt_def_veh, con.mtrstoft), FLDC(flt[0].gear[3].tire_vrt_def_veh, con.mtrstoft),
        FLDC(flt[0].gear[4].tire_vrt_def_veh, con.mtrstoft), FLDC(flt[0].gear[5].tire_vrt_def_veh, con.mtrstoft),
        NONE, NONE}},
    /*  63 */ {463, "........", 8, nullptr, {
        FLD(flt[0].l_o_d), NONE, FLD(flt[0].cl_overall), FLD(flt[0].cd_overall), NONE, NONE, NONE, NONE}},
    /*  64 */ {464, "........", 6, nullptr, {
        FLD(flt[0].engn[0].prop_eff), FLD(flt[0].engn[1].prop_eff), FLD(flt[0].engn[2].prop_eff),
        FLD(flt[0].engn[3].prop_eff), FLD(flt[0].engn[4].prop_eff), FLD(flt[0].engn[5].prop_eff),
        FLD(flt[0].engn[6].prop_eff), FLD(flt[0].engn[7].prop_eff)}},
    /*  65 */ {465, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[8].ail1_def), FLD(flt[0].wing[9].ail1_def), FLD(flt[0].wing[10].ail1_def),
        FLD(flt[0].wing[11].ail1_def), FLD(flt[0].wing[12].ail1_def), FLD(flt[0].wing[13].ail1_def),
        FLD(flt[0].wing[14].ail1_def), FLD(flt[0].wing[15].ail1_def)}},
    /*  66 */ {262, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[8].ail2_def), FLD(flt[0].wing[9].ail2_def), FLD(flt[0].wing[10].ail2_def),
        FLD(flt[0].wing[11].ail2_def), FLD(flt[0].wing[12].ail2_def), FLD(flt[0].wing[13].ail2_def),
        FLD(flt[0].wing[14].ail2_def), FLD(flt[0].wing[15].ail2_def)}},
    /*  67 */ {466, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[8].spo1_def), FLD(flt[0].wing[9].spo1_def), FLD(flt[0].wing[10].spo1_def),
        FLD(flt[0].wing[11].spo1_def), FLD(flt[0].wing[12].spo1_def), FLD(flt[0].wing[13].spo1_def),
        FLD(flt[0].wing[14].spo1_def), FLD(flt[0].wing[15].spo1_def)}},
    /*  68 */ {40, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[8].spo2_def), FLD(flt[0].wing[9].spo2_def), FLD(flt[0].wing[10].spo2_def),
        FLD(flt[0].wing[11].spo2_def), FLD(flt[0].wing[12].spo2_def), FLD(flt[0].wing[13].spo2_def),
        FLD(flt[0].wing[14].spo2_def), FLD(flt[0].wing[15].spo2_def)}},
    /*  69 */ {467, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[16].elv1_def), FLD(flt[0].wing[17].elv1_def), FLD(flt[0].wing[16].elv2_def),
        FLD(flt[0].wing[17].elv2_def), NONE, NONE, NONE, NONE}},
    /*  70 */ {468, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[18].rud1_def), FLD(flt[0].wing[19].rud1_def), FLD(flt[0].wing[18].rud2_def),
        FLD(flt[0].wing[19].rud2_def), NONE, NONE, NONE, NONE}},
    /*  71 */ {469, "xxxxxxxx", 8, &net.getting_indcons, {
        FLD(flt[0].wing[8].yawb_def), FLD(flt[0].wing[9].yawb_def), FLD(flt[0].wing[10].yawb_def),
        FLD(flt[0].wing[11].yawb_def), FLD(flt[0].wing[12].yawb_def), FLD(flt[0].wing[13].yawb_def),
        FLD(flt[0].wing[14].yawb_def), FLD(flt[0].wing[15].yawb_def)}},
    /*  72 */ {470, "........", 5, nullptr, {
        FLD(flt[0].engn[0].vert_disc_cyclic), FLD(flt[0].engn[1].vert_disc_cyclic),
        FLD(flt[0].engn[2].vert_disc_cyclic), FLD(flt[0].engn[3].vert_disc_cyclic),
        FLD(flt[0].engn[4].vert_disc_cyclic), FLD(flt[0].engn[5].vert_disc_cyclic),
        FLD(flt[0].engn[6].vert_disc_cyclic), FLD(flt[0].engn[7].vert_disc_cyclic)}},
    /*  73 */ {471, "........", 5, nullptr, {
        FLD(flt[0].engn[0].side_disc_cyclic), FLD(flt[0].engn[1].side_disc_cyclic),
        FLD(flt[0].engn[2].side_disc_cyclic), FLD(flt[0].engn[3].side_disc_cyclic),
        FLD(flt[0].engn[4].side_disc_cyclic), FLD(flt[0].engn[5].side_disc_cyclic),
        FLD(flt[0].engn[6].side_disc_cyclic), FLD(flt[0].engn[7].side_disc_cyclic)}},
    /*  74 */ {472, "........", 5, nullptr, {
        FLD(flt[0].engn[0].cyclic_elev_disc_tilt), FLD(flt[0].engn[1].cyclic_elev_disc_tilt),
        FLD(flt[0].engn[2].cyclic_elev_disc_tilt), FLD(flt[0].engn[3].cyclic_elev_disc_tilt),
        FLD(flt[0].engn[4].cyclic_elev_disc_tilt), FLD(flt[0].engn[5].cyclic_elev_disc_tilt),
        FLD(flt[0].engn[6].cyclic_elev_disc_tilt), FLD(flt[0].engn[7].cyclic_elev_disc_tilt)}},
    /*  75 */ {473, "........", 5, nullptr, {
        FLD(flt[0].engn[0].cyclic_ailn_disc_tilt), FLD(flt[0].engn[1].cyclic_ailn_disc_tilt),
        FLD(flt[0].engn[2].cyclic_ailn_disc_tilt), FLD(flt[0].engn[3].cyclic_ailn_disc_tilt),
        FLD(flt[0].engn[4].cyclic_ailn_disc_tilt), FLD(flt[0].engn[5].cyclic_ailn_disc_tilt),
        FLD(flt[0].engn[6].cyclic_ailn_disc_tilt), FLD(flt[0].engn[7].cyclic_ailn_disc_tilt)}},
    /*  76 */ {474, "........", 6, nullptr, {
        FLD(flt[0].engn[0].cyclic_elev_blad_alph), FLD(flt[0].engn[1].cyclic_elev_blad_alph),
        FLD(flt[0].engn[2].cyclic_elev_blad_alph), FLD(flt[0].engn[3].cyclic_elev_blad_alph),
        FLD(flt[0].engn[4].cyclic_elev_blad_alph), FLD(flt[0].engn[5].cyclic_elev_blad_alph),
        FLD(flt[0].engn[6].cyclic_elev_blad_alph), FLD(flt[0].engn[7].cyclic_elev_blad_alph)}},
    /*  77 */ {475, "........", 6, nullptr, {
        FLD(flt[0].engn[0].cyclic_ailn_blad_alph), FLD(flt[0].engn[1].cyclic_ailn_blad_alph),
        FLD(flt[0].engn[2].cyclic_ailn_blad_alph), FLD(flt[0].engn[3].cyclic_ailn_blad_alph),
        FLD(flt[0].engn[4].cyclic_ailn_blad_alph), FLD(flt[0].engn[5].cyclic_ailn_blad_alph),
        FLD(flt[0].engn[6].cyclic_ailn_blad_alph), FLD(flt[0].engn[7].cyclic_ailn_blad_alph)}},
    /*  78 */ {478, "........", 9, nullptr, {
        FLD(flt[0].wing[8].CL_grndeffect), FLD(flt[0].wing[9].CL_grndeffect), FLD(flt[0].wing[10].CL_grndeffect),
        FLD(flt[0].wing[11].CL_grndeffect), FLD(flt[0].wing[12].CL_grndeffect), FLD(flt[0].wing[13].CL_grndeffect),
        FLD(flt[0].wing[14].CL_grndeffect), FLD(flt[0].wing[15].CL_grndeffect)}},
    /*  79 */ {479, "........", 9, nullptr, {
        FLD(flt[0].wing[8].CD_grndeffect), FLD(flt[0].wing[9].CD_grndeffect), FLD(flt[0].wing[10].CD_grndeffect),
        FLD(flt[0].wing[11].CD_grndeffect), FLD(flt[0].wing[12].CD_grndeffect), FLD(flt[0].wing[13].CD_grndeffect),
        FLD(flt[0].wing[14].CD_grndeffect), FLD(flt[0].wing[15].CD_grndeffect)}},
    /*  80 */ {37, "........", 9, nullptr, {
        FLD(flt[0].wing[8].wash_grndeffect), FLD(flt[0].wing[9].wash_grndeffect),
        FLD(flt[0].wing[10].wash_grndeffect), FLD(flt[0].wing[11].wash_grndeffect),
        FLD(flt[0].wing[12].wash_grndeffect), FLD(flt[0].wing[13].wash_grndeffect),
        FLD(flt[0].wing[14].wash_grndeffect), FLD(flt[0].wing[15].wash_grndeffect)}},
    /*  81 */ {480, "........", 10, nullptr, {
        FLD(flt[0].wing[16].CL_grndeffect), FLD(flt[0].wing[17].CL_grndeffect), FLD(flt[0].wing[18].CL_grndeffect),
        FLD(flt[0].wing[19].CL_grndeffect), NONE, NONE, NONE, NONE}},
    /*  82 */ {481, "........", 10, nullptr, {
        FLD(flt[0].wing[16].CD_grndeffect), FLD(flt[0].wing[17].CD_grndeffect), FLD(flt[0].wing[18].CD_grndeffect),
        FLD(flt[0].wing[19].CD_grndeffect), NONE, NONE, NONE, NONE}},
    /*  83 */ {38, "........", 10, nullptr, {
        FLD(flt[0].wing[16].wash_grndeffect), FLD(flt[0].wing[17].wash_grndeffect),
        FLD(flt[0].wing[18].wash_grndeffect), FLD(flt[0].wing[19].wash_grndeffect), NONE, NONE, NONE, NONE}},
    /*  84 */ {482, "........", 6, nullptr, {
        FLD(flt[0].wing[0].CL_grndeffect), FLD(flt[0].wing[1].CL_grndeffect), FLD(flt[0].wing[2].CL_grndeffect),
        FLD(flt[0].wing[3].CL_grndeffect), FLD(flt[0].wing[4].CL_grndeffect), FLD(flt[0].wing[5].CL_grndeffect),
        FLD(flt[0].wing[6].CL_grndeffect), FLD(flt[0].wing[7].CL_grndeffect)}},
    /*  85 */ {483, "........", 6, nullptr, {
        FLD(flt[0].wing[0].CD_grndeffect), FLD(flt[0].wing[1].CD_grndeffect), FLD(flt[0].wing[2].CD_grndeffect),
        FLD(flt[0].wing[3].CD_grndeffect), FLD(flt[0].wing[4].CD_grndeffect), FLD(flt[0].wing[5].CD_grndeffect),
        FLD(flt[0].wing[6].CD_grndeffect), FLD(flt[0].wing[7].CD_grndeffect)}},
    /*  86 */ {484, "........", 9, nullptr, {
        FLDC(flt[0].wing[8].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[9].nrml_force_path, con.ntntolbs),
        FLDC(flt[0].wing[10].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[11].nrml_force_path, con.ntntolbs),
        FLDC(flt[0].wing[12].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[13].nrml_force_path, con.ntntolbs),
        FLDC(flt[0].wing[14].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[15].nrml_force_path, con.ntntolbs)}},
    /*  87 */ {485, "........", 9, nullptr, {
        FLDC(flt[0].wing[8].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[9].axil_force_path, con.ntntolbs),
        FLDC(flt[0].wing[10].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[11].axil_force_path, con.ntntolbs),
        FLDC(flt[0].wing[12].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[13].axil_force_path, con.ntntolbs),
        FLDC(flt[0].wing[14].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[15].axil_force_path, con.ntntolbs)}},
    /*  88 */ {486, "........", 10, nullptr, {
        FLDC(flt[0].wing[16].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[17].nrml_force_path, con.ntntolbs),
        FLDC(flt[0].wing[18].nrml_force_path, con.ntntolbs), FLDC(flt[0].wing[19].nrml_force_path, con.ntntolbs),
        NONE, NONE, NONE, NONE}},
    /*  89 */ {487, "........", 10, nullptr, {
        FLDC(flt[0].wing[16].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[17].axil_force_path, con.ntntolbs),
        FLDC(flt[0].wing[18].axil_force_path, con.ntntolbs), FLDC(flt[0].wing[19].axil_force_path, con.ntntolbs),
        NONE, NONE, NONE, NONE}},
    /*  90 */ {488, "........", 8, nullptr, {
        INT(nav.Cfreq[0]), INT(nav.CfreqSTDBY[0]), INT(nav.Cfreq[1]), INT(nav.CfreqSTDBY[1]), NONE, NONE, NONE,
        NONE}},
    /*  91 */ {489, "........", 8, nullptr, {
        INT(nav.Nfreq[0]), INT(nav.NfreqSTDBY[0]), INT(nav.Nfreq[1]), INT(nav.NfreqSTDBY[1]), INT(nav.nav_type[0]),
        INT(nav.nav_type[1]), FLD(nav.sel_crs_mag[0][0]), FLD(nav.sel_crs_mag[1][0])}},
    /*  92 */ {490, "........", 8, nullptr, {
        FLD(nav.OBS_mag[0][0]), INT(nav.ntf[0][0]), FLD(nav.OBS_mag[1][0]), INT(nav.ntf[1][0]), NONE, NONE, NONE,
        NONE}},
    /*  93 */ {491, "xxxxxxxx", 8, &net.getting_nav_NC, {
        FLD(nav.hdef_dots[0][0]), FLD(nav.vdef_dots[0][0]), FLD(nav.rel_crs[0]), FLD(nav.dme_dist_nm[0]),
        FLD(nav.hdef_dots[1][0]), FLD(nav.vdef_dots[1][0]), FLD(nav.rel_crs[1]), FLD(nav.dme_dist_nm[1])}},
    /*  94 */ {492, "..xxxxx.", 8, &net.getting_nav_ADF, {
        INT(nav.Nfreq[2]), FLD(nav.OBS_mag[2][0]), FLD(nav.rel_crs[2]), NONE, INT(nav.Nfreq[3]),
        FLD(nav.OBS_mag[3][0]), FLD(nav.rel_crs[3]), NONE}},
    /*  95 */ {493, ".xxxxxxx", 8, &net.getting_nav_DME, {
        INT(nav.DME_mode), FLD(nav.dme_dist_nm[dme_src()]), FLD(nav.dme_speed[dme_src()]),
        FLD(nav.dme_time[dme_src()]), INT(nav.has_dme[dme_src()]), INT(nav.DME_01), INT(nav.Nfreq[5]),
        INT(nav.has_dme[5])}},
    /*  96 */ {494, "..xxxxxx", 8, &net.getting_nav_GPS, {
        INT(nav.gps_type), INT(nav.gps_use_index), FLD(nav.dme_dist_nm[4]), FLD(nav.OBS_mag[4][0]),
        FLD(nav.act_crs_mag[4]), FLD(nav.hdef_dots[4][0]), INT(nav.ntf[4][0]), FLD(nav.rel_crs[4])}},
    /*  97 */ {495, "........", 8, nullptr, {
        INT(stg.tran_mode), INT(nav.transponder), INT(stg.tran_ID), FLD(stg.tran_alpha), NONE, NONE, NONE, NONE}},
    /*  98 */ {498, "........", 8, nullptr, {
        INT(nav.OM_lit), INT(nav.MM_lit), INT(nav.IM_lit), INT(nav.marker_audio_working), NONE, NONE, NONE, NONE}},
    /*  99 */ {47, "........", 8, nullptr, {
        INT(stg.battery), INT(stg.avionics), INT(flt[0].nav_lite), INT(flt[0].bea_lite), INT(flt[0].str_lite),
        INT(flt[0].lan_lite), INT(flt[0].tax_lite), INT(nav.audio_sel)}},
    /* 100 */ {48, "........", 8, nullptr, {
        INT(nav.mode_ecam), INT(nav.EFIS_1_sel[0]), INT(nav.EFIS_2_sel[0]), INT(nav.HSI_sel[0]), INT(nav.HSI_sel[1]),
        INT(stg.HSI_is_arc), INT(nav.RMI_sel[0]), INT(nav.map_range_sel)}},
    /* 101 */ {49, "..xx....", 8, &net.getting_FD, {
        INT(nav.ap_src), INT(nav.mode_fdir), FLD(nav.fd_ptch), FLD(nav.fd_roll), NONE, INT(stg.HUD_on),
        FLD(ren.hud_brt), NONE}},
    /* 102 */ {497, "........", 8, nullptr, {
        INT(stg.ice_all), INT(stg.ice_inlet_heat), INT(stg.ice_prop_heat), INT(stg.ice_window_heat),
        INT(stg.ice_pitot_heat[0]), INT(stg.ice_pitot_heat[1]), INT(stg.ice_AOA_heat), INT(stg.ice_surf_heat)}},
    /* 103 */ {499, "........", 8, nullptr, {
        INT(stg.ice_surf_boot), INT(stg.ice_inert_sep), INT(stg.ice_auto_ignite), NONE, INT(stg.fuel_tank_sel),
        INT(stg.dumping_fuel), NONE, NONE}},
    /* 104 */ {500, "........", 8, nullptr, {
        INT(stg.pre_rotating), INT(stg.pre_rotate_level), INT(stg.clutch_trq_engag), NONE, INT(stg.yaw_damper_on),
        INT(stg.art_stab_on), INT(stg.auto_brake_lvl), NONE}},
    /* 105 */ {501, "........", 8, nullptr, {
        INT(stg.tot_ener_audio), FLD(nav.radalt_bug_ft), INT(stg.prop_sync_on), INT(stg.feather_mode),
        INT(stg.puffers_on), INT(stg.water_scoop), INT(stg.arrest_gear), INT(stg.chute_on)}},
    /* 106 */ {506, "xxxxxxx.", 8, &net.getting_annuns, {
        INT(stg.ann_code[0]), INT(stg.ann_code[1]), INT(stg.ann_code[2]), INT(stg.ann_code[3]), INT(stg.ann_code[4]),
        INT(stg.ann_code[5]), INT(stg.ann_code[6]), FLD(flt[0].prop_ospeed_test_timeout)}},
    /* 107 */ {507, "xxxxxxxx", 8, &net.getting_annuns, {
        INT(stg.ann_code[7]), INT(stg.ann_code[8]), INT(stg.ann_code[9]), INT(stg.ann_code[10]),
        INT(stg.ann_code[11]), INT(stg.ann_code[12]), INT(stg.ann_code[13]), INT(stg.ann_code[14])}},
    /* 108 */ {496, "xxxxxxxx", 8, &net.getting_auto_mode, {
        INT(nav.mode_thro), INT(nav.mode_hdng), INT(nav.mode_alt_), INT(nav.mode_hnav), INT(nav.mode_gls_),
        INT(nav.loc_is_back), NONE, NONE}},
    /* 109 */ {201, "........", 8, nullptr, {
        FLD(nav.asi_hold_kts_mac), FLD(nav.hdg_hold_mag[0]), FLD(nav.vvi_hold_fpm), FLD(nav.alt_hold_ft_dial),
        FLD(nav.alt_hold_ft_use), FLD(nav.alt_hold_ft_fms), FLD(nav.syn_hold_deg), NONE}},
    /* 110 */ {503, "........", 8, nullptr, {
        CPY(dat_weapon().del_psi, 1.0f), CPY(dat_weapon().del_the, 1.0f), CPY(dat_weapon().Rrad, 1.0f),
        CPY(dat_weapon().Qrad, 1.0f), CPY(dat_weapon().rudd_rat, 1.0f), CPY(dat_weapon().elev_rat, 1.0f),
        CPY(dat_weapon().V_msc, 1.0f), CPY(dat_weapon().dist_targ, 1.0f)}},
    /* 111 */ {502, "........", 8, nullptr, {
        FLD(stg.cabin_alt_set_ft), FLD(stg.cabin_vvi_set_fpm), FLD(stg.cabin_alt_act_ft), FLD(stg.cabin_vvi_act_fpm),
        FLD(stg.press_test_timeout), INT(stg.bleed_air_mode), INT(stg.dump_all), INT(stg.dump_to_alt)}},
    /* 112 */ {505, "........", 8, nullptr, {
        FLD(stg.annunciator_test_timeout), INT(stg.master_accept__working), INT(stg.master_caution_working),
        INT(nav.gear_audio_working), INT(flt[0].stall_warning), INT(flt[0].lo_rotor_warning), NONE, NONE}},
    /* 113 */ {524, "........", 8, nullptr, {
        INT(net_stat.fail_int_dat[0]), INT(net_stat.fail_int_dat[1]), INT(net_stat.fail_int_dat[2]),
        INT(net_stat.fail_int_dat[3]), INT(net_stat.fail_int_dat[4]), INT(net_stat.fail_int_dat[5]), NONE, NONE}},
    /* 114 */ {579, "........", 8, nullptr, {
        FLD(flt[0].pitot_ice[0]), FLD(flt[0].pitot_ice[1]), FLD(flt[0].aoa_ice), FLD(flt[0].prop_ice),
        FLD(flt[0].inlet_ice), FLD(flt[0].window_ice), FLD(flt[0].frame_ice), NONE}},
    /* 115 */ {508, "........", 8, nullptr, {
        FLD(veh[0].Vso_kts), FLD(veh[0].Vs_kts), FLD(veh[0].Vfe_kts), FLD(veh[0].Vle_kts), FLD(veh[0].Vno_kts),
        FLD(veh[0].Vne_kts), FLD(veh[0].Mmo), NONE}},
    /* 116 */ {509, "........", 8, nullptr, {
        INT(mnw.eq_ped_nobrk), INT(mnw.eq_ped_wibrk), INT(mnw.eq_pfc_yoke), INT(mnw.eq_pfc_pedals),
        INT(mnw.eq_pfc_throt), INT(mnw.eq_pfc_centercon), INT(mnw.eq_pfc_avio), INT(mnw.eq_pfc_brake_tog)}},
    /* 117 */ {504, "xxxxxxx.", 8, &net.getting_camera, {
        FLD(ren.view_xyz[0]), FLD(ren.view_xyz[1]), FLD(ren.view_xyz[2]), FLD(ren.final_the), FLD(ren.final_psi),
        FLD(ren.final_phi), NONE, NONE}},
    /* 118 */ {7, "xxxxx...", 8, &net.getting_terrain, {
        FLD(env.terrain_ctr[0]), FLD(env.terrain_ctr[1]), FLD(env.terrain_ctr[2]), FLD(env.terrain_nrm[0]),
        FLD(env.terrain_nrm[2]), NONE, NONE, NONE}},
    /* 119 */ {14, "xxxxxxxx", 8, &net.getting_avidyne, {
        INT(nav.avi_lft_hil), INT(nav.avi_rgt_hil), INT(nav.avi_alt_hil), INT(nav.avi_src[0]), INT(nav.avi_src[1]),
        INT(nav.avi_src[2]), INT(nav.avi_hsi_mode), INT(nav.avi_map_range_sel)}},
};
static_assert(std::size(kRows) == DAT_GROUPS);

#undef NONE
#undef FLD
#undef FLDC
#undef INT
#undef CPY

// ---------------------------------------------------------------------------
// [Processor] helpers
// ---------------------------------------------------------------------------
// Outputs within this of -999.0 are no value.
bool is_no_value(float v) { return std::fabs(v - DAT_EMPTY_SLOT) < 0.001f; }
// The marker shares the conv member with real factors, so a float cell must never have a factor
// within 0.001 of DAT_IS_INT. Negative factors are in use (-1.0 in group 3, -con.ntntolbs in group
// 60), so a test for a negative factor would not do.
bool is_int_cell(const dat_cell& c) { return std::fabs(c.conv - DAT_IS_INT) < 0.001f; }

// Output value of cell i: the field times its conversion (an int cell its
// value), -999.0 when the cell is empty or absent, within +-9.9e9.
float out_value(const dat_cell& c, int rule, int i) {
  // Starting from the empty mark means that a cell without a target needs no branch of its own.
  // The mark is an ordinary float, so a real output that happens to be within 0.001 of it is
  // treated as empty too.
  float v = DAT_EMPTY_SLOT;
  if (c.target) {
    if (is_int_cell(c)) {
      // The target is an untyped pointer and conv alone tells which type lies behind it. Copying
      // the bytes into a variable of the right type avoids reading the field through a pointer of
      // the wrong one.
      int32_t x;
      std::memcpy(&x, c.target, sizeof x);
      // A float holds whole numbers exactly up to 16777216. Beyond that an int cell is rounded:
      // 16777217 goes out as 16777216. This matters for bit words, whose low bits can be lost on
      // the way.
      v = (float)x;
    } else {
      float x;
      std::memcpy(&x, c.target, sizeof x);
      // Multiplies where apply_cell divides. The two must stay each other's inverse, or a value
      // sent out and fed back would drift from the field it came from.
      v = x * c.conv;
    }
  }
  // The rule has the last word over the field. On an aircraft with two engines, cell 2 of a rule 0
  // row may hold a leftover number in its field, but has_this_engn refuses it and the cell counts
  // as empty.
  if (!use_data(rule, i)) v = DAT_EMPTY_SLOT;
  // The limit comes after the conversion, because a large field times its factor is what can grow
  // out of bounds. The empty mark lies well inside the range and passes unchanged.
  return std::clamp(v, -9.9e9f, 9.9e9f);
}

// The column names of a label: the part after its last bar (a label with
// no bar counts from its second character), as eight columns of two
// five-character lines, 95 characters padded with NULs.
struct column_names {
  // Twelve characters per column: five for the first line, one skipped, five for the second, one
  // skipped. Column 7 has its lines at 84 to 88 and 90 to 94, so the last byte read is 94, and
  // byte 95 stays the closing NUL.
  char body[96];
  std::string first(int i) const { return std::string(body + 12 * i, 5); }
  std::string second(int i) const { return std::string(body + 12 * i + 6, 5); }
  // A column is named when its first line's fifth character shows
  // something (the NUL padding of a short label names nothing) and the
  // cell exists on this aircraft.
  bool named(int i, int rule) const {
    // For column 2 this is body[28], the end of its first line at 24 to 28. The test looks at that
    // one character, so a name shorter than five has to be set to the right in the label text,
    // otherwise the column counts as unnamed and disappears from the header, the legend and the
    // cockpit box.
    const char c = body[12 * i + 4];
    return c != ' ' && c != '\0' && use_data(rule, i);
  }
};

// For a label "Speed|" followed by names, the bar is at 5 and copying starts at 6. If the label
// holds several bars the last one counts, here and in title_of, so the title may contain bars
// itself while the column names may not.
column_names names_of(const std::string& label) {
  // The braces zero the whole body. named() depends on this: columns that a short label does not
  // reach stay NUL and are skipped.
  column_names cn{};
  const size_t bar   = label.rfind('|');
  const size_t start = bar == std::string::npos ? 1 : bar + 1;
  // The comparison comes first because the subtraction is unsigned. For an empty label start is 1
  // and size 0, and the difference would wrap to a huge count. A label that ends in its bar gives
  // start equal to size and also copies nothing.
  if (start < label.size()) std::memcpy(cn.body, label.data() + start, std::min<size_t>(95, label.size() - start));
  return cn;
}

// The title: the label up to its last bar. One buffer, reused, so that the
// screens drawing it every frame do not allocate.
const std::string& title_of(const std::string& label) {
  // Every call hands back the same string, so the result holds until the next call. Two titles
  // wanted at once must be copied. Being shared without a lock, it also depends on the main-thread
  // rule of this module.
  static std::string title;
  const size_t       bar = label.rfind('|');
  // A label with no bar yields an empty title, which matches names_of: there the whole text from
  // the second character on is taken as column names.
  title.assign(label, 0, bar == std::string::npos ? 0 : bar);
  return title;
}

// Works on its own copy of the name. Without blanks inside the names, each header cell of
// "Data.out" reads as one word.
std::string underscored(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

// Applies one received value r to cell c: false when nothing was written.
// A non-finite value is not applied; an int cell takes r rounded to the
// nearest whole number within the int32 range.
bool apply_cell(const dat_cell& c, float r) {
  // The callers tell a real write from a refused one by the result. Empty cells give false. Copy
  // cells do have a target, so they give true although the value lands in a temporary.
  if (!c.target || !std::isfinite(r)) return false;
  if (is_int_cell(c)) {
    // The limits are applied in double because float cannot hold INT32_MAX: it would round up to
    // 2147483648, one past the range, and the conversion to int32_t would overflow. A received 3e9
    // is therefore stored as 2147483647.
    const double  clamped = std::clamp((double)r, (double)INT32_MIN, (double)INT32_MAX);
    // Halves go away from zero: 2.5 is stored as 3 and -2.5 as -3. Rounding also absorbs the small
    // error of a sender that computed a whole number in floats, so 1.9999 still selects mode 2.
    const int32_t x       = (int32_t)std::llround(clamped);
    std::memcpy(c.target, &x, sizeof x);
    return true;
  }
  const float x = r / c.conv;
  // r was finite, but the division may not be: a factor of zero gives infinity or not-a-number,
  // and a very small factor can overflow. The field then keeps its old value.
  if (!std::isfinite(x)) return false;
  std::memcpy(c.target, &x, sizeof x);
  return true;
}

// The value a cell holds, as the mode-0 trace shows it.
float held_value(const dat_cell& c) {
  // Differs from out_value on purpose of use: no conversion, no use rule and no limits are
  // applied, so the number is in the field's stored unit and can be set against the conversion
  // printed on the next trace line.
  if (!c.target) return DAT_EMPTY_SLOT;
  if (is_int_cell(c)) {
    int32_t x;
    std::memcpy(&x, c.target, sizeof x);
    return (float)x;
  }
  float x;
  std::memcpy(&x, c.target, sizeof x);
  return x;
}

// Where cockpit display slot n sits: slots 0-7 down the left edge, 8 and
// up down the right.
void display_slot_xy(int n, float* x, float* y) {
  // Each step down is 38 units. Slot 0 is at x 3, y 725 + extra_ty. Slot 9 is the second on the
  // right: x 740 + 2 * extra_sx, y 687 + extra_ty. There is no upper limit on n, so slots past 15
  // continue further down the right side.
  const int r = n < 8 ? n : n - 8;
  *x          = n < 8 ? 3.0f : 740.0f + 2.0f * mnw.extra_sx;
  *y          = mnw.extra_ty + 725.0f - 38.0f * r;
}

}  // namespace

// ---------------------------------------------------------------------------
// [Use rules]
// ---------------------------------------------------------------------------
int use_data(int rule, int i) {
  // Answers whether cell i means anything on aircraft 0. The table's most frequent rule, 8, has no
  // case and falls to the default, which accepts every cell, as would an unknown number. The range
  // tests come first in each condition so that the has_this_ functions are not asked about a
  // negative or too large index.
  switch (rule) {
    case 0: return i >= 0 && i < 8 && has_this_engn(0, i);
    case 1: return i >= 0 && i < 8 && has_this_engn(0, i) && en_is_prop(0, i);
    case 2: return i >= 0 && i < 8 && has_this_engn(0, i) && en_is_recip(0, i);
    case 3: return i >= 0 && i < 8 && has_this_engn(0, i) && en_is_jet(0, i);
    case 4: return i >= 0 && i < 8 && has_this_engn(0, i) && en_is_roc(0, i);
    // Rules 5 and 6 ask the same question and differ in the last argument handed to has_this_thru.
    // Rows choose between them according to what they list: power, thrust and disc values take 5,
    // while propeller values and the surfaces wing[0] to wing[7] take 6.
    case 5: return i >= 0 && i < 8 && has_this_thru(0, i, 5);
    case 6: return i >= 0 && i < 8 && has_this_thru(0, i, 6);
    case 7: return i >= 0 && i < 10 && has_this_gear(0, i);
    // The cell number is shifted to the surface it stands for: cell 0 of these rows reads wing[8]
    // and cell 7 wing[15]. A row that uses rule 9 must keep that order, or the wrong surface
    // decides whether a cell is in use.
    case 9: return i >= 0 && i < 8 && has_this_wing(0, 8 + i);
    // Rows with this rule fill cells 0 to 3 from wing[16] to wing[19] and leave the rest empty.
    // From cell 4 on the answer is yes without asking about a surface, and the missing target
    // makes the value empty anyway.
    case 10: return i >= 4 || (i >= 0 && has_this_wing(0, 16 + i));
    default: return 1;
  }
}

// ---------------------------------------------------------------------------
// [Rows at the call]
// ---------------------------------------------------------------------------
void in_out_dat(int mode, int group, int n) {
  // The disk and graph loops run to DAT_CHOICES, which may go beyond the table, so a number
  // without a row is dropped quietly here instead of being treated as an error.
  if (group < 0 || group >= DAT_GROUPS) return;
  // The rows read aircraft 0's parts: nothing to read before its first clear.
  if (flt[0].engn.size() < FLT_ENGN_COUNT || flt[0].wing.size() < FLT_WING_COUNT ||
      flt[0].gear.size() < FLT_GEAR_COUNT || veh[0].wing.size() < VEH_WING || veh[0].wpn.size() < VEH_WPN)
    return;
  const row_def& row = kRows[group];
  // Has to stay after the size checks, because the search indexes veh[0].wpn, and before the cells
  // are built, because the copies of group 110 read the chosen slot. Choosing once per call keeps
  // all eight values on the same weapon.
  if (group == 110) s_weapon_slot = pick_weapon_slot();

  // Copy cells point into this array, so it must outlive the sub_out_dat call below, and it does
  // as a local of this function. Nothing may keep a dat_cell after the return.
  float    copies[DAT_CELLS];
  dat_cell cell[DAT_CELLS];
  for (int i = 0; i < DAT_CELLS; i++) {
    // The field address is fetched anew on every call. The engines, wings and gears sit in
    // containers sized at run time, and a pointer kept from an earlier call could go stale when
    // they are resized.
    const cell_def& d = row.cell[i];
    switch (d.kind) {
      case CELL_EMPTY: cell[i] = {nullptr, 1.0f}; break;
      case CELL_FLOAT: cell[i] = {d.at(), d.conv ? d.conv() : 1.0f}; break;
      // The factor slot carries the type marker here. Code that multiplies or divides by conv has
      // to ask is_int_cell first, or it would scale the number by the marker.
      case CELL_INT: cell[i] = {d.at(), DAT_IS_INT}; break;
      case CELL_COPY:
        copies[i] = d.copy();
        // For a received value this target is the local copy, so the write ends with the call:
        // values sent to group 4's wind cells or to group 110 leave the simulation as it was.
        cell[i]   = {&copies[i], d.conv ? d.conv() : 1.0f};
        break;
    }
  }
  // Stands in for the flag of rows that have none. sub_out_dat dereferences the pointer without a
  // null test, in the trace as well as in the flag step, so it must always be given a real int.
  int32_t scratch = 0;
  sub_out_dat(mode, group, n, stl.text[row.label], row.rule, row.flag ? row.flag : &scratch, row.mask, cell);
}

// ---------------------------------------------------------------------------
// [Processor]
// ---------------------------------------------------------------------------
void sub_out_dat(int mode, int group, int n, const std::string& label, int rule, int32_t* flag, const char* mask,
                 const dat_cell cell[DAT_CELLS]) {
  // The switch below has no default, so this test is what reports a mode without a case. A new
  // mode needs its case and the upper limit here changed together.
  if (mode < 0 || mode > 8) {
    __MACIBM_alert(0, "Bad argument to sub_out_dat!", "", "", "", ALERT_FATAL, kSrc, 284);
    return;
  }
  float out[DAT_CELLS];
  // These are the modes that use output values. In the others 'out' stays uninitialised, so a new
  // mode that reads it must be added to this condition.
  if (mode == 1 || mode == 2 || mode == 4 || mode == 6)
    for (int i = 0; i < DAT_CELLS; i++) out[i] = out_value(cell[i], rule, i);

  switch (mode) {
    case 0: {  // apply received values
      const float rcv[DAT_CELLS] = {v1_global_rcv, v2_global_rcv, v3_global_rcv, v4_global_rcv,
                                    v5_global_rcv, v6_global_rcv, v7_global_rcv, v8_global_rcv};
      // Tracks cells 0 to 2, which are the attitude angles in group 16 and the position in group
      // 19. The later cells of those groups, such as the magnetic variation, do not count as an
      // attempt to move the aircraft.
      bool wrote_pose = false;
      for (int i = 0; i < DAT_CELLS; i++) {
        const float r = rcv[i];
        // A skipped cell neither changes its field nor raises the flag, so a sender can take over
        // one axis and leave the others alone. The finite test is needed besides the comparison,
        // because a value that is not a number fails every comparison and would pass the first
        // test.
        if (std::fabs(r - DAT_NO_APPLY) < 0.01f || !std::isfinite(r)) continue;
        const bool wrote = apply_cell(cell[i], r);
        if (wrote && i < 3) wrote_pose = true;
        // Depends on the mask and not on 'wrote': a usable value in a cell marked 'x' raises the
        // flag even if the cell is empty. Group 69 is an example, with eight marks and four
        // fields.
        if (mask[i] == 'x') *flag = 1;
      }
      // Comes after the writes, so the line shows what the fields hold now, including cells that
      // were skipped, rather than the raw numbers received.
      if (mnw.track_net) {
        xer << "We are now recieving UDP data into index #" << group << ".\n";
        xer << "The data is (looked at as floats): ";
        for (int i = 0; i < DAT_CELLS; i++) xer << held_value(cell[i]) << (i < 7 ? " " : "");
        xer << ". (-999.0=do not apply)\n";
        xer << "                       conversion: ";
        for (int i = 0; i < DAT_CELLS; i++) xer << cell[i].conv << (i < 7 ? " " : "");
        xer << ". (-998.0=integer)\n";
        xer << "   Let this input control Tolvik: " << *flag
            << ". (0/1 for yes/no if not -990) Data inputs with an 'x' can control the sim, others do not: " << mask
            << ".\n\n";
      }
      // By now the values are already in the fields. The alert tells the user that this is not the
      // way to place the aircraft, and names the structs that are. It does not undo anything.
      if ((group == 16 || group == 19) && wrote_pose)
        __MACIBM_alert(0, "Ooops!", "You are trying to control the aircraft location with data input!",
                       "You can't do this with the data i-o selections!",
                       "Use the 'VEH1' or 'VEHA' structs, defined in the instructions, to move the aircraft!",
                       ALERT_INFORM2, kSrc, group == 16 ? 117 : 118);
      break;
    }
    case 1: {  // outgoing record
      // n is the record's place in the packet, counted by the caller, and is unrelated to the
      // group number, which travels in 'index'. The bound keeps a wrong count from writing past
      // net_data.
      if (n < 0 || n >= NET_DATA_RECORDS) break;
      net_data[n].index = group;
      // An empty cell goes out as 0.0, not as -999.0, so the receiving side cannot tell an absent
      // engine from one whose value is zero. The trace below prints both, the sent value and the
      // original as "input".
      for (int i = 0; i < DAT_CELLS; i++) net_data[n].data[i] = is_no_value(out[i]) ? 0.0f : out[i];
      if (mnw.track_net) {
        xer << "OK we are building up our net_data struct, filling net_data[" << n << "] with index=" << group
            << " with variables ";
        for (int i = 0; i < DAT_CELLS; i++)
          xer << net_data[n].data[i] << " (input=" << out[i] << ", conv=" << cell[i].conv
              << ", use=" << use_data(rule, i) << ")" << (i < 7 ? " " : "");
        xer << "\n";
      }
      break;
    }
    case 2: {  // "Data.out" row cells, 16 characters each
      // These settings stay on the stream, whereas the width applies to the next item alone and is
      // repeated for each value. 12.5 prints as 12.50000, padded to 13 characters, and the bar
      // with its blanks makes 16.
      dat << std::fixed << std::setprecision(5);
      // Empty cells are left out altogether and leave no blank column, so the number of cells in a
      // row depends on the aircraft. The columns line up with the header as long as the label
      // names exactly the cells that yield values.
      for (int i = 0; i < DAT_CELLS; i++)
        if (!is_no_value(out[i])) dat << std::setw(13) << out[i] << " | ";
      break;
    }
    case 3: {  // "Data.out" header cells above the row cells
      // Two blanks, five characters, a comma, five characters and " | " add up to 16, the width of
      // a value cell in mode 2. Change one and the other has to follow.
      const column_names cn = names_of(label);
      for (int i = 0; i < DAT_CELLS; i++)
        if (cn.named(i, rule)) dat << "  " << underscored(cn.first(i)) << "," << underscored(cn.second(i)) << " | ";
      break;
    }
    case 4: {  // graph sample; every graph group of a frame shares the index
      // Slot 0 opens a new sample and the remaining slots of the frame add to it. The caller must
      // therefore number its slots from 0 in every frame: without a slot 0 the same sample would
      // be overwritten again and again.
      if (n == 0) cntr = (cntr + 1) % GRF_SAMPLES;
      grf_time[cntr] = mnw.totl_time - grf_time_start;
      if (n < 0 || n >= GRF_SLOTS) break;  // the history keeps five groups
      // Empty values are stored as they are, with the same -999.0 that set_dataoutput_params fills
      // in, so an absent cell and a sample not yet taken look alike in the history.
      for (int i = 0; i < DAT_CELLS; i++) grf_data[n][i][cntr] = out[i];
      break;
    }
    case 5: {  // graph legend at x = n
      const column_names cn = names_of(label);
      for (int i = 0; i < DAT_CELLS; i++) {
        if (!cn.named(i, rule)) continue;
        // Cell 0 is at y 85 and cell 7 at 15, ten units apart. Unnamed cells leave their line
        // blank instead of closing up, so a cell keeps its height and its colour whatever the
        // aircraft.
        const float y = 85.0f - 10.0f * i;
        OGL_string(DAT_GRAPH_COLOUR[i], (float)n, y, cn.first(i), 9999.0f, 100);
        OGL_string(DAT_GRAPH_COLOUR[i], (float)n + 84.0f, y, cn.second(i), 9999.0f, 100);
      }
      break;
    }
    case 6: {  // cockpit display values
      float x, y;
      display_slot_xy(n, &x, &y);
      // Columns are 36 units apart, the same step as the names in mode 7, so a value stands
      // between the two lines of its own name: names at y + 10 and y - 10, the value at y.
      for (int i = 0; i < DAT_CELLS; i++)
        if (!is_no_value(out[i])) OGL_number(41, x + 36.0f * i, y, out[i], 5, dec_needed(out[i]), 101);
      break;
    }
    case 7: {  // cockpit display box and names
      float x, y;
      display_slot_xy(n, &x, &y);
      // Reaches from 12 below the slot's line to 19 above it, 31 units in all, which leaves 7 free
      // in the 38-unit spacing of the slots. It is drawn ahead of the names so that it does not
      // cover them.
      OGL_grayrect(x - 2.0f, y - 12.0f, x + 283.0f, y + 19.0f, 0.5f);
      const column_names cn = names_of(label);
      for (int i = 0; i < DAT_CELLS; i++) {
        if (!cn.named(i, rule)) continue;
        OGL_string(41, x + 36.0f * i, y + 10.0f, cn.first(i), 9999.0f, 100);
        OGL_string(41, x + 36.0f * i, y - 10.0f, cn.second(i), 9999.0f, 100);
      }
      break;
    }
    case 8:  // group title at the packed position
      // n carries both coordinates as x * 1000 + y: 340615 puts the title at x 340, y 615. This
      // works for y from 0 to 999 and whole, non-negative positions.
      OGL_string(38, (float)(n / 1000), (float)(n % 1000), title_of(label), 9999.0f, 100);
      break;
  }
}

// ---------------------------------------------------------------------------
// [Recordings]
// ---------------------------------------------------------------------------
void set_dataoutput_params() {
  // Treats the three-dimensional array as one run of floats. The fill is the empty mark and not
  // zero, since zero would be a valid sample. cntr is left where it stands, and the next sample
  // goes in at the following index.
  std::fill(&grf_data[0][0][0], &grf_data[0][0][0] + GRF_SLOTS * DAT_CELLS * GRF_SAMPLES, DAT_EMPTY_SLOT);
  // Worked out afresh from the choices, so taking away the last disk group switches the flag off
  // again.
  mnw.disk_out = 0;
  for (int g = 0; g < DAT_CHOICES; g++)
    if (mnw.Bdisk[g]) mnw.disk_out = 1;
  if (mnw.disk_out) {
    dat << "\n";
    // Must visit the groups in the same ascending order as the row loop in DAT_output_per_frame,
    // because nothing but the position links a value to its name. The header describes the choices
    // at this moment, so it has to be written again when they change.
    for (int g = 0; g < DAT_CHOICES; g++)
      if (mnw.Bdisk[g]) in_out_dat(3, g, 0);
    dat << "\n";
  }
  // Restarts time and distance together: the next graph sample counts from here, and the last two
  // cells of group 19 start again from zero.
  grf_time_start    = mnw.totl_time;
  mnw.dis_travelled = 0.0f;
}

// The three outputs are gated separately. mnw.puff20 releases the graph sample and mnw.puff10 the
// file row, both under 'recording', while send_frame affects the network packet alone. A group may
// be chosen for any mix of the three, each with its own list in mnw.
void DAT_output_per_frame(bool send_frame) {
  // Recording: no replay, not paused, and flying or serving as another
  // computer's display (peer slots 14 to 17).
  const bool recording = mnw.replay_mode == 0 && mnw.paused == 0 &&
                         (mnw.top_win <= 0 || net.use_ip[14] || net.use_ip[15] || net.use_ip[16] || net.use_ip[17]);

  // Graph samples; an index above 119 uses up its slot.
  if (recording && mnw.puff20) {
    // Counts chosen groups, not all groups, so the slots are dense and start at 0, which is what
    // makes mode 4 advance the ring once per frame. Groups from the sixth on still get a number,
    // and mode 4 turns them away.
    int slot = 0;
    for (int g = 0; g < DAT_CHOICES; g++)
      if (mnw.Bgraf[g]) in_out_dat(4, g, slot++);
  }

  // One "Data.out" row.
  if (recording && mnw.puff10) {
    // Keeps frames without a chosen disk group from adding blank lines to the file.
    bool any = false;
    for (int g = 0; g < DAT_CHOICES; g++)
      if (mnw.Bdisk[g]) in_out_dat(2, g, 0), any = true;
    if (any) dat << "\n";
  }

  // One "DATA" packet to peer slot 19, also while paused, on screens and in
  // replay. A packet holds at most 77 records: the groups past them are
  // logged and not sent.
  if (net.use_ip[19] && send_frame) {
    // Also the index of the next free record, so the filled records lie without gaps at the start
    // of net_data and the packet can be sent as one block.
    int records = 0, dropped = 0;
    for (int g = 0; g < DAT_GROUPS; g++) {
      if (!mnw.Binet[g]) continue;
      // The loop goes on past the limit in order to count the rest. With 80 groups chosen the 77
      // lowest numbers are sent and 'dropped' ends at 3, so it is the high group numbers that lose
      // out.
      if (records == DAT_MAX_RECORDS_PER_PACKET) {
        dropped++;
        continue;
      }
      in_out_dat(1, g, records++);
    }
    if (dropped != s_logged_dropped) {  // logged once per change, not every packet
      if (dropped)
        xer << "DAT_output_per_frame: " << dropped << " groups chosen for the network are not sent, "
            << "a DATA packet holds " << DAT_MAX_RECORDS_PER_PACKET << "\n";
      // Stored also when the count is back to zero, which writes no message. If the same overflow
      // returns later it differs from the stored 0 and is logged again.
      s_logged_dropped = dropped;
    }
    // The length covers the records filled in this call. Without the limit, older records further
    // along in net_data would go out as if they were current.
    if (records > 0) NET_send("DATA", net_data, (int)sizeof(data_struct) * records, 19);
  }
}

// Puts back the state of a fresh start, which is not the state set_dataoutput_params leaves: here
// the history is all 0.0 and the ring index returns to 0, there the history holds -999.0 and the
// index stays. A new file-level variable in this module that outlives a call belongs in this list
// too.
void DAT_test_reset() {
  std::memset(grf_data, 0, sizeof grf_data);
  std::memset(grf_time, 0, sizeof grf_time);
  grf_time_start = 0.0f;
  cntr           = 0;
  v1_global_rcv = v2_global_rcv = v3_global_rcv = v4_global_rcv = 0.0f;
  v5_global_rcv = v6_global_rcv = v7_global_rcv = v8_global_rcv = 0.0f;
  s_weapon_slot    = 0;
  s_logged_dropped = 0;
}
