// p_tapes.h -- the instrument specification files: where needles pivot,
// over which rows a tape runs, where drums sit, for the user's aircraft's
// instrument images. Read at each load of the user's aircraft, from its
// folder first, else from the program's instrument folder.
// Runs: main thread, at the end of the load of slot 0 (after the panel
// images). Reads: veh[0].path, bmp_path, the files. Writes: the tables below.
#pragma once

#include <array>
#include <string>

#include "core/hl_catalogue.h"

constexpr int TAPE_ROWS        = 21;  // tape files
constexpr int SCROLL_ROWS      = 18;  // drum (scroll) files
constexpr int SCROLL_RECORDS   = 13;  // most four-number records of a scroll file
constexpr int INS_FILE_VERSION = 750;

// The tape tables: row = tape file, column = record (two only for row 6).
extern float t_bot_tape[TAPE_ROWS][2], t_top_tape[TAPE_ROWS][2];
extern float v_bot_tape[TAPE_ROWS][2], v_top_tape[TAPE_ROWS][2];
extern float misc1_tape[TAPE_ROWS][2];
// The drum tables: row = scroll file, column = record.
extern float s_lft_scroll[SCROLL_ROWS][SCROLL_RECORDS], s_rgt_scroll[SCROLL_ROWS][SCROLL_RECORDS];
extern float t_bot_scroll[SCROLL_ROWS][SCROLL_RECORDS], t_top_scroll[SCROLL_ROWS][SCROLL_RECORDS];
// Rows 10 to 13 only (the glass and head-up altitude and speed tapes).
extern float sma_tic_scroll[SCROLL_ROWS], scale_scroll[SCROLL_ROWS];
extern int   big_tic_scroll[SCROLL_ROWS], num_mod_scroll[SCROLL_ROWS];
// Per instrument type: up to four pairs from its own file; 0 without one.
extern float cus_dat_1[INS_TYPE_COUNT], cus_dat_2[INS_TYPE_COUNT], cus_dat_3[INS_TYPE_COUNT], cus_dat_4[INS_TYPE_COUNT];
extern float cus_dat_5[INS_TYPE_COUNT], cus_dat_6[INS_TYPE_COUNT], cus_dat_7[INS_TYPE_COUNT], cus_dat_8[INS_TYPE_COUNT];

// The files, as the tables name them (paths under the instrument folder).
extern const char* const tape_file_names[TAPE_ROWS];
struct scroll_file {
  const char* name;
  int         records;  // four-number records
  bool        singles;  // then four single values (rows 10 to 13)
};
extern const scroll_file scroll_file_names[SCROLL_ROWS];
// The types with a file of their own and its number of pairs (1, 2 or 4).
constexpr int CUS_FILE_TYPES = 136;
struct cus_file_type {
  int type;
  int pairs;
};
extern const std::array<cus_file_type, CUS_FILE_TYPES> cus_file_types;
// The file of a type: its image path with ".txt" for ".png", except eleven
// types whose files are spelled in another letter case.
std::string cus_file_name(int type);

// Reads all files: every cus_dat to 0, the 21 tape files, the 18 scroll
// files, then each type's file. A tape or scroll file found nowhere, or a
// file short of numbers, is the fatal scanning alert naming its path; a
// type's file found nowhere leaves its zeros.
void init_tapes_specs();

// Opens one file on the current input stream (the aircraft's folder first,
// then bmp_path; version 750 else passed over) and skips its free line.
// 1 when opened; *name becomes the path last tried either way.
int open_ins_file(std::string* name);

// Reads 'pairs' pairs of a type's file into cus_dat_1.. at 'type', then
// closes the stream; nothing when the file is found nowhere.
void init_cus_specs(int type, std::string name, int pairs);

// ---------------------------------------------------------------------------
// Tape and drum primitives (p_tapes_plot.cpp). Called from a drawer of the
// panel pass: positions are instrument pixels from the slot centre; they
// read the instrument context and draw from the slot's overlay layers. A
// 'frame' below 0 leaves out the layer-2 overlay drawn last.
// ---------------------------------------------------------------------------

// Cuts drawing to the window (x, y) to (x + dx, y + dy), panel pixels from
// the slot centre, until OGL_scissors_end; sizes and positions that are not
// finite or far off any screen are held within reach.
void clip_to(float x, float y, float dx, float dy);
// A horizontal heading strip of layer 0 under the window of layer 2; lit
// takes the lit tint. Types 244 and 484 show -35 to 395 across the strip,
// all others 412 to -52.
void plot_solid_tape_horz(float x, float y, float value, int frame, int frames, int lit);
// A vertical strip scaled by the tape file of ins_type (518, 512, 615, 514,
// 544, 580, 533; another is the fatal "Bad plot_solid_tape_vert type!").
// 'column' (0 or 1) picks the file's column and the layer-2 frame.
void plot_solid_tape_vert(float x, float y, float value, int column, int frames);
// 'count' (held to 1 to 6) rolling drums of |value| centred on (x, y), the
// last rolling smoothly, a zero behind a non-zero digit at the upper zero.
void plot_solid_0_10_vert(float x, float y, float value, int count, int frame, int frames, int lit);
// A see-through tape: orient 0 horizontal (headings, numbers wrapped into
// 0 to 360), 1 vertical stopping at 0, 2 vertical through 0 (absolute
// values shown). A step of 0, below 0 or not finite draws no ticks, and a
// call draws at most one tick per pixel of the window's length.
void plot_clear_tape(float num_pos, float tick_pos, float centre, float half_length, float value, int digits, float step,
                     int big_every, int num_every, float px_per_unit, int orient, int rows);
// Tests only: the ticks the last plot_clear_tape drew.
extern int PANEL_clear_tape_ticks;
