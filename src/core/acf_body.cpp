// acf_body.cpp -- the aircraft file body, field by field, the clamp of file-supplied counts, and the
// search for implausible stored floats.
// Runs: at aircraft load and save, on the main thread.
// Reads and writes: only the veh_struct passed in.
//
// The field lists come from core/veh_layout_gen.h, generated from the same layout table that
// asserts every offset, so the order walked here is the record order and cannot drift from it.
// Numbers are assembled from their bytes, least significant first, so the body reads the same on
// any host; floats are moved as bit patterns and keep every NaN payload.

#include "core/acf_body.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/veh_layout_gen.h"
#include "core/hl_alert.h"

// Counts of the stored sequences and their record sizes in the file, in file order.
static_assert(sizeof(veh_engn_struct) == 160 && sizeof(veh_wing_struct) == ACFB_WING_BYTES);
static_assert(offsetof(veh_wing_struct, inc_elv2) == ACFB_WING_BYTES_OLD, "older wings end before inc_elv2");

size_t ACFB_size(int wing_bytes) {
  if (wing_bytes != ACFB_WING_BYTES && wing_bytes != ACFB_WING_BYTES_OLD) return 0;
  return sizeof(veh_stored_struct) + VEH_ENGN * sizeof(veh_engn_struct) + VEH_WING * (size_t)wing_bytes +
         VEH_PART * sizeof(veh_part_struct) + VEH_GEAR * sizeof(veh_gear_struct) +
         VEH_WATT * sizeof(veh_watt_struct) + (VEH_DOOR + VEH_SBRK) * sizeof(veh_door_struct);
}

// [SECTION] Reader and writer of one field

namespace {

// Whether an array of stored fields is, byte for byte, its least-significant-first form: bytes
// on any host, 32-bit words on a little-endian one.
template <class T>
constexpr bool bulk_copies = std::is_trivially_copyable_v<std::remove_all_extents_t<T>> &&
                             (sizeof(std::remove_all_extents_t<T>) == 1 || std::endian::native == std::endian::little);

// Takes fields from [p, lim) until one does not fit; from then on takes nothing.
struct LeReader {
  const uint8_t* p;
  const uint8_t* lim;
  bool           fits = true;

  template <class T>
  void operator()(T& field) {
    if constexpr (std::is_array_v<T>) {
      // A whole array that fits is copied at once where the host's order is the file's (the
      // bodies are mostly large float arrays); one that does not is taken an element at a time,
      // up to where the data ends. Once the data has ended nothing more is taken.
      if (!fits) return;
      if constexpr (bulk_copies<T>) {
        if (fits && (size_t)(lim - p) >= sizeof(T)) {
          std::memcpy(&field, p, sizeof(T));
          p += sizeof(T);
          return;
        }
      }
      for (auto& e : field) (*this)(e);
    } else {
      static_assert(sizeof(T) == 1 || sizeof(T) == 4, "stored fields are bytes or 32-bit words");
      if (!fits || (size_t)(lim - p) < sizeof(T)) {
        fits = false;
        return;
      }
      if constexpr (sizeof(T) == 1) {
        std::memcpy(&field, p, 1);
      } else {
        uint32_t u = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
        field      = std::bit_cast<T>(u);
      }
      p += sizeof(T);
    }
  }
};

// Puts fields at p; the caller sized the buffer for the whole body.
struct LeWriter {
  uint8_t* p;

  template <class T>
  void operator()(const T& field) {
    if constexpr (std::is_array_v<T> && bulk_copies<T>) {
      std::memcpy(p, &field, sizeof(T));
      p += sizeof(T);
    } else if constexpr (std::is_array_v<T>) {
      for (const auto& e : field) (*this)(e);
    } else {
      if constexpr (sizeof(T) == 1) {
        std::memcpy(p, &field, 1);
      } else {
        uint32_t u = std::bit_cast<uint32_t>(field);
        p[0]       = (uint8_t)u;
        p[1]       = (uint8_t)(u >> 8);
        p[2]       = (uint8_t)(u >> 16);
        p[3]       = (uint8_t)(u >> 24);
      }
      p += sizeof(T);
    }
  }
};

template <class T, class A>
void give_count(std::vector<T, A>& seq, int count) {
  const size_t had = seq.size();
  if (had != (size_t)count) seq.resize(count);
  // Zeroed storage makes its elements without writing: records added in kept storage are zeroed here.
  if constexpr (!std::is_same_v<A, std::allocator<T>>)
    if ((size_t)count > had) std::memset(static_cast<void*>(seq.data() + had), 0, sizeof(T) * ((size_t)count - had));
}

}  // namespace

// [SECTION] Body

size_t ACFB_read(veh_struct& v, const uint8_t* data, size_t size, int wing_bytes) {
  if (ACFB_size(wing_bytes) == 0 || data == nullptr) return 0;
  veh_each_sequence(v, [](auto& seq, int count) { give_count(seq, count); });

  const uint8_t* end = data + size;
  LeReader       r{data, end};
  VEH_fields(static_cast<veh_stored_struct&>(v), r);
  for (veh_engn_struct& e : v.engn) VEH_fields(e, r);
  for (veh_wing_struct& w : v.wing) {
    // An older wing record is shorter: stop its fields at its own end, then go on with the next.
    if (wing_bytes == ACFB_WING_BYTES_OLD && r.fits && (size_t)(end - r.p) >= (size_t)wing_bytes) {
      const uint8_t* rec_end = r.p + wing_bytes;
      r.lim                  = rec_end;
      VEH_fields(w, r);
      r.lim  = end;
      r.fits = (r.p == rec_end);
    } else {
      VEH_fields(w, r);
    }
  }
  for (veh_part_struct& b : v.part) VEH_fields(b, r);
  for (veh_gear_struct& g : v.gear) VEH_fields(g, r);
  for (veh_watt_struct& a : v.watt) VEH_fields(a, r);
  for (veh_door_struct& d : v.door) VEH_fields(d, r);
  for (veh_door_struct& d : v.sbrk) VEH_fields(d, r);
  return (size_t)(r.p - data);
}

void ACFB_write(const veh_struct& v, std::vector<uint8_t>& out) {
  if (v.engn.size() != VEH_ENGN || v.wing.size() != VEH_WING || v.part.size() != VEH_PART ||
      v.gear.size() != VEH_GEAR || v.door.size() != VEH_DOOR || v.sbrk.size() != VEH_SBRK ||
      v.watt.size() != VEH_WATT) {
    __MACIBM_alert(0, "ACFB_write: the design's sequences are not at their fixed counts",
                   "engines " + std::to_string(v.engn.size()) + ", wings " + std::to_string(v.wing.size()) +
                       ", bodies " + std::to_string(v.part.size()),
                   "", "", ALERT_FATAL, "acf_body", __LINE__);
    return;
  }
  out.resize(ACFB_size(ACFB_WING_BYTES));
  LeWriter w{out.data()};
  VEH_fields(static_cast<const veh_stored_struct&>(v), w);
  for (const veh_engn_struct& e : v.engn) VEH_fields(e, w);
  for (const veh_wing_struct& g : v.wing) VEH_fields(g, w);
  for (const veh_part_struct& b : v.part) VEH_fields(b, w);
  for (const veh_gear_struct& g : v.gear) VEH_fields(g, w);
  for (const veh_watt_struct& a : v.watt) VEH_fields(a, w);
  for (const veh_door_struct& d : v.door) VEH_fields(d, w);
  for (const veh_door_struct& d : v.sbrk) VEH_fields(d, w);
  if (w.p != out.data() + out.size()) {
    __MACIBM_alert(0, "ACFB_write: body written short", std::to_string(w.p - out.data()) + " bytes", "", "",
                   ALERT_FATAL, "acf_body", __LINE__);
  }
}

// [SECTION] Counts

// A negative count would index before its array as surely as a large one indexes past it.
static void clamp_count(int32_t& n, int32_t hi) {
  if (n < 0) n = 0;
  if (n > hi) n = hi;
}

void ACFB_clamp_counts(veh_struct& v) {
  clamp_count(v.num_engines, VEH_ENGN);
  clamp_count(v.num_thrustpoints, VEH_ENGN);
  clamp_count(v.num_tanks, VEH_TANKS);
  clamp_count(v.flap_detents, VEH_DETENTS - 1);
  for (veh_wing_struct& w : v.wing) clamp_count(w.els, VEH_ELS);
  for (veh_part_struct& b : v.part) {
    clamp_count(b.s_dim, VEH_SECTIONS);
    clamp_count(b.r_dim, VEH_SECT_PTS);
  }
}

// [SECTION] Weapon record

static_assert(sizeof(wpn_struct) == WPNB_SIZE, "the weapon file holds the whole record");

size_t WPNB_read(wpn_struct& w, const uint8_t* data, size_t size) {
  if (data == nullptr) return 0;
  LeReader r{data, data + size};
  VEH_fields(w, r);
  return (size_t)(r.p - data);
}

void WPNB_write(const wpn_struct& w, std::vector<uint8_t>& out) {
  out.resize(WPNB_SIZE);
  LeWriter wr{out.data()};
  VEH_fields(w, wr);
}

// [SECTION] Plausible values

namespace {

bool plausible(float x) { return std::isfinite(x) && std::fabs(x) < ACFB_FLOAT_LIMIT; }

// The value as the log shows it: "nan", "inf", "-inf" or the number.
std::string float_text(float x) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", (double)x);
  return b;
}

// True when x (a float, or an array of them, of any rank) holds an implausible float; 'where'
// is then its indices and value, as "[3][2][1] = nan". Other types hold no float.
template <class T>
bool first_bad(const T& x, std::string& where) {
  if constexpr (std::is_array_v<T>) {
    if constexpr (std::is_same_v<std::remove_all_extents_t<T>, float>) {
      // Most arrays hold none: one pass without a branch an element says so (a NaN fails the
      // comparison as an infinity does), and only an array holding one is searched for its place.
      const float* f   = reinterpret_cast<const float*>(&x);
      bool         bad = false;
      for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i) bad |= !(std::fabs(f[i]) < ACFB_FLOAT_LIMIT);
      if (!bad) return false;
    }
    for (size_t i = 0; i < std::extent_v<T>; ++i)
      if (first_bad(x[i], where)) {
        where = "[" + std::to_string(i) + "]" + where;
        return true;
      }
    return false;
  } else if constexpr (std::is_same_v<T, float>) {
    if (plausible(x)) return false;
    where = " = " + float_text(x);
    return true;
  } else {
    return false;
  }
}

// Walks one record's named fields, prefixing each name with the record's own; a record held in a
// field is walked with the field's name as its prefix.
struct BadFloat {
  std::string prefix;
  std::string found;

  template <class T>
  void operator()(const char* name, const T& field) {
    if (!found.empty()) return;
    if constexpr (std::is_class_v<T>) {
      BadFloat inner{prefix + name + "."};
      VEH_named_fields(field, inner);
      found = inner.found;
    } else {
      std::string where;
      if (first_bad(field, where)) found = prefix + name + where;
    }
  }
};

template <class R>
std::string bad_in(const R& rec, const std::string& prefix) {
  BadFloat b{prefix};
  VEH_named_fields(rec, b);
  return b.found;
}

template <class T, class A>
std::string bad_in_seq(const std::vector<T, A>& seq, const char* name) {
  for (size_t i = 0; i < seq.size(); ++i) {
    std::string found = bad_in(seq[i], std::string(name) + "[" + std::to_string(i) + "].");
    if (!found.empty()) return found;
  }
  return "";
}

}  // namespace

std::string ACFB_bad_float(const veh_struct& v) {
  std::string found = bad_in(static_cast<const veh_stored_struct&>(v), "");
  if (found.empty()) found = bad_in_seq(v.engn, "engn");
  if (found.empty()) found = bad_in_seq(v.wing, "wing");
  if (found.empty()) found = bad_in_seq(v.part, "part");
  if (found.empty()) found = bad_in_seq(v.gear, "gear");
  if (found.empty()) found = bad_in_seq(v.watt, "watt");
  if (found.empty()) found = bad_in_seq(v.door, "door");
  if (found.empty()) found = bad_in_seq(v.sbrk, "sbrk");
  return found;
}

std::string WPNB_bad_float(const wpn_struct& w) { return bad_in(w, ""); }
