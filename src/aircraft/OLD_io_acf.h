// OLD_io_acf.h -- aircraft files of the legacy versions 700 and 740: the legacy record, its byte
// order and version-700 upgrade, and its conversion into a current design slot.
// Runs: main thread, at aircraft load (IO_acf hands it every version it does not read itself).
// Reads: the file at the path given.  Writes: old_veh, veh[p] (the converter), rev_inf_bin.
#pragma once

#include "aircraft/old_veh_layout_gen.h"

// The legacy record of the last legacy read: one buffer reused by every read. A read fills all of
// its stored bytes (a file too short for them is refused), so nothing of an earlier file remains.
extern OLD_veh_struct old_veh;

// Bytes of the legacy file: the 5-byte header, then the stored record.
constexpr int    OLD_ACF_HEADER = 5;
constexpr size_t OLD_ACF_BYTES  = sizeof(OLD_veh_stored_struct);

// [SECTION] The legacy record
// Restores the byte order of old_veh after a read of an 'a' file: every 4-byte word reversed, then
// the text groups (tail number, author, description, airfoil and weapon names) reversed back but
// for the last 4 bytes of each. name, path, ICAO and rev_con keep the reversed order.
void veh_OBO_to_LBO();
// Gives old_veh, read from a version-700 file, the version-740 meaning in place: gear extended
// with steering chosen from the layout when the file chose none, the 200-entry instrument arrays
// moved to the 300-entry ones (slots 200 to 299 empty, types 265 to 337 read 265), the head-up
// display flag renumbered.
void veh_700_to_740();

// [SECTION] The conversion
// Converts old_veh (version-740 meaning) into veh[p], which the caller has cleared.
void veh_740_to_800(int p);
// The current instrument type of a legacy instrument code; -1 for -1 and every code outside -1
// to 612.
int oi_to_ni(int code);
// The current wing and part index of a legacy slot: 0 to 27 stay, 28 to 52 move up by 12, 53 and
// above by 24.
int oa_to_na(int i);
// The 4 x 4 grid of door.geo spanned by four corners (1 and 4 on one edge, 2 and 3 on the other)
// and door.area, the grid's area projected on the x-y plane.
void set_door_geo(const float* xyz1, const float* xyz2, const float* xyz3, const float* xyz4, veh_door_struct& door);
// Sets the texture rectangles of slot p (tyres, doors, speed brakes, weapon bodies, parts) to the
// legacy paint layout when flag is 1; other flags change nothing.
void set_base_st(int p, int flag);
