// hl_dataout.h -- the 120 data groups: their row table, the group processor
// and what it feeds ("DATA" records, the data file "Data.out", the graph
// history, the cockpit display, the data screen's titles and legend).
// Runs: main thread only. Reads the global records each row names; writes
// net_data, the graph history, the "Data.out" stream dat and, for received
// values, the fields the rows name and the net.getting_ override flags.
// The core records include this header for data_struct: keep it light.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int DAT_GROUPS  = 120;  // data groups 0 to 119
constexpr int DAT_CHOICES = 200;  // slots of mnw.Binet, Bdisk, Bgraf, Breal
constexpr int DAT_CELLS   = 8;    // cells of a row

// Markers. A cell with no value outputs DAT_EMPTY_SLOT; a received value
// equal to DAT_NO_APPLY (within 0.01) is left alone; DAT_IS_INT as a cell's
// conversion marks a 32-bit int field.
constexpr float DAT_NO_APPLY   = -999.0f;
constexpr float DAT_EMPTY_SLOT = -999.0f;
constexpr float DAT_IS_INT     = -998.0f;

// One group in a "DATA" packet: the group index and its eight cells in
// output units. A sent record holds 0.0 in cells with no value; a received
// one may hold -999.0 in cells not to apply. 36 bytes, each 4-byte field
// big-endian on the wire.
struct data_struct {
  int32_t index;               // data group 0 to 119
  float   data[DAT_CELLS];     // cells 1 to 8
};
static_assert(sizeof(data_struct) == 36 && offsetof(data_struct, data) == 4, "DATA record");

// A "DATA" packet holds at most this many records: 77 x 36 bytes plus the
// 5 framing bytes stays under the network's 2800-byte packet limit.
constexpr int DAT_MAX_RECORDS_PER_PACKET = 77;

// ---------------------------------------------------------------------------
// The row table and the group processor
// ---------------------------------------------------------------------------
// Processes group 0 to 119 in one mode; any other group does nothing.
//   0 applies v1_global_rcv .. v8_global_rcv (n ignored)
//   1 fills net_data[n] (record slot 0 to 199)
//   2 writes the group's cells of a "Data.out" row to dat
//   3 writes the group's column names of the "Data.out" header to dat
//   4 stores one graph sample in graph slot n (0 to 4; others store nothing)
//   5 draws the graph legend at x = n
//   6 draws the values of cockpit display slot n
//   7 draws the box and names of cockpit display slot n
//   8 draws the group title at x = n / 1000, y = n % 1000
// Any other mode is the fatal "Bad argument to sub_out_dat!".
void in_out_dat(int mode, int group, int n);

// The element report k (0 propeller discs 0-7, 1 wing slots 8-15, 2 wing
// slots 16-19) of aircraft 0 over the flight, its first line at *y: for
// each slot present, its elements' speed, angle of attack, flow direction,
// downwash or propwash, tip Mach number and pressure centre. *y ends 20
// units below the last line drawn, so consecutive calls stack; the
// translucent box behind reaches down to the lowest line of the frame
// before. Any other k draws nothing.
void part_rep(int k, float* y);

// 1 when cell i (0 to 7) of a row with use rule 'rule' exists on the user's
// aircraft: 0-4 engines (all, propeller, reciprocating, jet, rocket),
// 5-6 thrust points (any, propeller or tip rocket), 7 gear, 8 always,
// 9-10 wing surfaces 8-15 and 16-19. Any other rule gives 1.
int use_data(int rule, int i);

// One cell as the row passes it: the field (a float, or an int32 when conv
// is DAT_IS_INT), a copy taken for the call, or nullptr for an empty cell.
struct dat_cell {
  void* target;
  float conv;
};
// The processor of one row, as in_out_dat calls it. 'flag' is the row's
// override flag (a scratch int when it has none); 'label' is its language
// text: the title, '|', then eight columns of two five-character names.
void sub_out_dat(int mode, int group, int n, const std::string& label, int rule, int32_t* flag, const char* mask,
                 const dat_cell cell[DAT_CELLS]);

// The received values the next mode-0 call applies; the receiver sets them
// from each record.
extern float v1_global_rcv, v2_global_rcv, v3_global_rcv, v4_global_rcv;
extern float v5_global_rcv, v6_global_rcv, v7_global_rcv, v8_global_rcv;

// ---------------------------------------------------------------------------
// Recordings and the graph history
// ---------------------------------------------------------------------------
// Starts a recording: clears the graph history to gaps, sets mnw.disk_out,
// writes an empty line and a header line to "Data.out" when some group is
// chosen for it, restarts the graph's time axis and the distance travelled.
// Called at every flight start and when the data screen's selection tab is
// left.
void set_dataoutput_params();

// The world step's data output, its last step each frame it runs:
// graph samples at the 0.05-s pulse and "Data.out" rows at the 0.1-s pulse
// while recording (no replay, not paused, no screen up unless peer slots 14
// to 17 are in use), and on send frames one "DATA" packet to peer slot 19.
void DAT_output_per_frame(bool send_frame);

constexpr int GRF_SLOTS   = 5;     // graph groups
constexpr int GRF_SAMPLES = 1800;  // 90 s at the 0.05-s pulse
// Gaps hold -999.0. cntr is the index of the newest sample; it starts at
// 0 with the program, so the first sample lands at 1.
extern float grf_data[GRF_SLOTS][DAT_CELLS][GRF_SAMPLES];
extern float grf_time[GRF_SAMPLES];  // s since grf_time_start
extern float grf_time_start;         // mnw.totl_time when the recording started
extern int   cntr;

// Tests only: zero the graph history, its counter and the received values.
void DAT_test_reset();

// Palette colours of the graph's series 0 to 7: curves, legend, values.
constexpr int DAT_GRAPH_COLOUR[DAT_CELLS] = {54, 59, 45, 44, 66, 46, 49, 64};

// The data screen's graph view (hl_datascreen.cpp), kept for the whole run.
struct dat_graph_view {
  float d_t       = 5.0f;  // s; width of the visible time window
  float grf_zoom  = 1.0f;  // vertical magnification, 1 to 999
  float left_time = 0.0f;  // s on grf_time's clock at the plot's left edge
  float rel_time  = 0.0f;  // s; the cursor after left_time, 0 to d_t
  float look_time = 0.0f;  // s; the time under the cursor
  int   show[GRF_SLOTS][DAT_CELLS];  // per slot and series: draw this curve
};
dat_graph_view& DAT_graph_view();
// Tests only: the graph view as the program starts and the element
// report's lowest line forgotten.
void DAT_screen_test_reset();
