// acf_body.h -- the aircraft file body: the design record's stored part and its sub-records, read
// and written field by field in little-endian order, the clamp of the counts a file supplies, and
// the search for a stored float no design can hold.
// Runs: at aircraft load and save, on the main thread.
// Reads and writes: only the veh_struct passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types_veh.h"

// Bytes of one wing record in the file: the current layout, and the older layout (version 8000)
// whose wing records end before inc_elv2.
constexpr int ACFB_WING_BYTES     = 2228;
constexpr int ACFB_WING_BYTES_OLD = 1740;

// Bytes of a whole body (everything after the 5-byte file header) with wing records of
// wing_bytes: 1,437,228 for the current layout, 1,409,900 for the older one; 0 for any other size.
size_t ACFB_size(int wing_bytes);

// Reads a body from [data, data + size) into v, in file order: the stored part, then the engines,
// wings, bodies, gear, weapon attachments, gear doors and speed brakes, each sequence whole.
// - Each sequence is first given its fixed count (as clear_acf leaves it); callers clear the slot
//   first, so that whatever the body does not hold stays zero.
// - With ACFB_WING_BYTES_OLD a wing record holds only its fields before inc_elv2; the rest of
//   each wing keeps its value.
// - Reading stops at the first number or byte that does not fit whole before data + size; it and
//   everything after it keep their values. No alert: a short file is not an error here.
// Returns the bytes taken, ACFB_size(wing_bytes) for a whole body; a wing_bytes other than the
// two layouts reads nothing and returns 0.
size_t ACFB_read(veh_struct& v, const uint8_t* data, size_t size, int wing_bytes);

// Writes the body of v in the current layout into out (resized to ACFB_size(ACFB_WING_BYTES)),
// byte for byte as a read of the same bytes would take it. The sequences must hold their fixed
// counts (a cleared slot); otherwise the fatal alert.
void ACFB_write(const veh_struct& v, std::vector<uint8_t>& out);

// Limits the counts a file supplies, which later code uses as array indices, to what the arrays
// hold: num_engines and num_thrustpoints 0 to 8, num_tanks 0 to 3, flap_detents 0 to 9 (the
// detent tables are read at index flap_detents), every wing's els 0 to 10, every body's s_dim
// 0 to 20 and r_dim 0 to 18. Call it after every load, before anything reads the design.
void ACFB_clamp_counts(veh_struct& v);

// [SECTION] Values a design may hold
// The size a stored float must stay below. The largest quantities of a design (an airliner's
// maximum weight, about 9e5 lb) lie far below it; a value beyond it is a broken or hostile file,
// which squared or multiplied by another overflows float and flies as NaN.
constexpr float ACFB_FLOAT_LIMIT = 1e10f;

// The first stored float of the design that is not finite or whose size is not below
// ACFB_FLOAT_LIMIT, in file order, named with its record, index and value, as in
// "wing[9].semilen_SEG = nan" or "part[56].geo_xyz[3][2][1] = inf"; "" when every one is
// plausible. The sequences must hold their fixed counts (a read design); a shorter one is
// walked as far as it goes.
std::string ACFB_bad_float(const veh_struct& v);

// [SECTION] The weapon file's record
// Bytes of a weapon record in the weapon file (version 800), after its 5-byte header.
constexpr size_t WPNB_SIZE = 13060;

// Reads a weapon record from [data, data + size) into w, field by field in record order (its body
// walked as an aircraft body record is). Stops at the first number or byte that does not fit; it
// and everything after it keep their values. Returns the bytes taken, WPNB_SIZE for a whole one.
size_t WPNB_read(wpn_struct& w, const uint8_t* data, size_t size);

// Writes w into out (resized to WPNB_SIZE), byte for byte as WPNB_read takes it.
void WPNB_write(const wpn_struct& w, std::vector<uint8_t>& out);

// The first float of a weapon record, as read from its file, that is not finite or whose size is
// not below ACFB_FLOAT_LIMIT, named as by ACFB_bad_float ("cgZ = nan", "part.cd = inf"); "" when
// every one is plausible.
std::string WPNB_bad_float(const wpn_struct& w);
