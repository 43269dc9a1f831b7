// IO_ACF.cpp -- the aircraft file: reading and writing one aircraft slot, the byte-order repair
// of its texts, the cockpit objects, and the design kept for the writer.
// Runs: main thread, at aircraft load and save.
// Reads: app_path.  Writes: veh[p], ouf, xer (a file not loaded, and why), rev_inf_bin.
//
// The file is the 5-byte header ('i' or 'a', int32 version) and then the body that
// core/acf_body.h reads and writes field by field. The file is mapped once and its header
// checked in place; an 'a' body is copied and its words reversed before the field reader sees it.

#include "aircraft/IO_ACF.h"

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aircraft/OLD_io_acf.h"
#include "core/IO_UTILS.h"
#include "core/acf_body.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"
#include "scenery/IO_OBJ.h"

constexpr int ACF_VERSION     = 810;   // current layout
constexpr int ACF_VERSION_OLD = 8000;  // previous layout: wing records end before inc_elv2
constexpr int ACF_HEADER      = 5;     // 'i' or 'a', then the int32 version

// The design each slot last read, as a current-layout body in the file's units: what
// IO_acf(1, ...) writes, since the slot itself is converted to SI by the load sequence.
static std::vector<uint8_t> kept_design[VEH_SLOTS];

static bool slot_ok(int p, const char* who) {
  if (p >= 0 && p < VEH_SLOTS) return true;
  __MACIBM_alert(0, std::string(who) + ": aircraft slot " + std::to_string(p) + " out of range", "", "", "",
                 ALERT_FATAL, "IO_ACF", __LINE__);
  return false;
}

void ACF_keep_design(int p) {
  if (!slot_ok(p, "ACF_keep_design")) return;
  ACFB_write(veh[p], kept_design[p]);
}

void ACF_forget_design(int p) {
  if (!slot_ok(p, "ACF_forget_design")) return;
  kept_design[p].clear();
  kept_design[p].shrink_to_fit();
}

// [SECTION] Byte order

static void reverse_words(uint8_t* b, size_t n) {
  for (size_t i = 0; i + 4 <= n; i += 4) {
    std::swap(b[i], b[i + 3]);
    std::swap(b[i + 1], b[i + 2]);
  }
}

// Reverses the 4-byte groups of a text field again, all but its last group.
template <size_t N>
static void rev_text(char (&field)[N]) {
  static_assert(N % 4 == 0 && N >= 4);
  reverse_words(reinterpret_cast<uint8_t*>(field), N - 4);
}

void re_rev(int p) {
  if (!slot_ok(p, "re_rev")) return;
  veh_struct& v = veh[p];
  rev_text(v.tailnum);
  rev_text(v.author);
  rev_text(v.descrip);
  for (veh_watt_struct& a : v.watt) rev_text(a.watt_name);
  for (veh_wing_struct& w : v.wing) {
    rev_text(w.Rafl0);
    rev_text(w.Rafl1);
    rev_text(w.Tafl0);
    rev_text(w.Tafl1);
  }
}

// [SECTION] Cockpit objects

void io_coc(int p) {
  if (!slot_ok(p, "io_coc")) return;
  veh_struct& v   = veh[p];
  v.cockpit_M_inn = -1;
  v.cockpit_M_out = -1;

  // Object paths are relative to the program's folder: an aircraft elsewhere has none.
  const std::string path(v.path, TEXT_len(v.path));
  if (app_path.empty() || path.size() < app_path.size() || path.compare(0, app_path.size(), app_path) != 0) return;
  std::string special = path.substr(app_path.size());
  if (special.size() > 4) special.resize(special.size() - 4);  // the extension

  v.cockpit_M_out = build_obs(special + "_cockpit.obj", 1, 0);
  v.cockpit_M_inn = v.cockpit_M_out;
  if (v.cockpit_M_inn == -1 && v.cockpit_M_out == -1) {
    v.cockpit_M_inn = build_obs(special + "_cockpit_inn.obj", 1, 0);
    v.cockpit_M_out = build_obs(special + "_cockpit_out.obj", 0, 0);
  }
}

// [SECTION] Reading

// Reads the body of the mapped file into the cleared slot. 0 and a log line for a file shorter
// than its layout.
static int read_body(int p, const TolvMappedFile& file, int wing_bytes, const std::string& path) {
  const size_t need = ACFB_size(wing_bytes);
  if (file.size() < ACF_HEADER + need) {
    xer << "IO_acf: the aircraft file " << path << " holds " << file.size() << " bytes, fewer than the "
        << need + ACF_HEADER << " of its layout; not loaded.\n";
    xer.flush();
    return 0;
  }
  const uint8_t* body = file.begin() + ACF_HEADER;
  if (rev_inf_bin) {
    std::vector<uint8_t> swapped(body, body + need);
    reverse_words(swapped.data(), swapped.size());
    ACFB_read(veh[p], swapped.data(), swapped.size(), wing_bytes);
    re_rev(p);
  } else {
    ACFB_read(veh[p], body, need, wing_bytes);
  }
  return 1;
}

// Why a file named for a slot gave no design, for the log line: what lies at the name, or what its
// header holds.
static std::string why_not_taken(const std::string& sys_path, const TolvMappedFile& file) {
  if (!file.begin()) {
    if (!SYS_path_exists(sys_path.c_str())) return "there is no such file";
    if (SYS_is_dir(sys_path.c_str())) return "it is a folder, not a file";
    if (!SYS_is_file(sys_path.c_str())) return "it is not a regular file (a named pipe, a device or a socket)";
    return "it is empty or cannot be read";
  }
  if (file.size() < ACF_HEADER) return "it is shorter than its 5-byte header";
  const uint8_t* d      = file.begin();
  const uint8_t  letter = d[0];
  if (letter != 'i' && letter != 'a') {
    const std::string shown = (letter >= 0x21 && letter < 0x7F) ? std::string("'") + (char)letter + "'"
                                                                : "the byte " + std::to_string(letter);
    return "its header begins with " + shown + ", not 'i' or 'a'";
  }
  const uint32_t u = letter == 'a' ? (uint32_t)d[1] << 24 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 8 | d[4]
                                   : (uint32_t)d[4] << 24 | (uint32_t)d[3] << 16 | (uint32_t)d[2] << 8 | d[1];
  const int32_t version = (int32_t)u;
  if ((version == 700 || version == 740) && file.size() < ACF_HEADER + OLD_ACF_BYTES)
    return "it holds " + std::to_string(file.size()) + " bytes, fewer than the " +
           std::to_string(ACF_HEADER + OLD_ACF_BYTES) + " of its version-" + std::to_string(version) + " layout";
  return "its header version is " + std::to_string(version) + "; this program reads versions " +
         std::to_string(ACF_VERSION) + " and " + std::to_string(ACF_VERSION_OLD);
}

static void log_not_loaded(const std::string& path, const std::string& why) {
  xer << "IO_acf: the aircraft file " << path << " was not loaded: " << why << ".\n";
  xer.flush();
}

static int read_acf(int p, int is_batch) {
  veh_struct& v = veh[p];
  // 1. The caller's name and path.
  const std::string name(v.name, TEXT_len(v.name));
  const std::string path(v.path, TEXT_len(v.path));

  // 2.
  clear_acf(p);
  ACF_forget_design(p);

  // 3. The layout by the header's version.
  // The header and one design body of the current layout (the older layouts
  // are smaller); 16 times that is room for any aircraft file, and a larger
  // one is refused from its size before it is mapped.
  const size_t      max_bytes = 16 * (ACF_HEADER + ACFB_size(ACFB_WING_BYTES));
  unsigned char*    begin     = nullptr;
  const std::string sys_path  = path.empty() ? std::string() : SYS_map_path(path.c_str());
  TolvMappedFile    file(path.empty() ? nullptr : sys_path.c_str(), &begin, max_bytes);
  if (file.too_large()) IO_log_too_large("IO_acf", path, (long long)file.too_large(), (long long)max_bytes);
  int            wing_bytes = 0;
  if (begin) {
    int c_use = 0, c_max = 0;
    if (MAP_check_file(FTYPE_ACF, &file, begin, &c_use, &c_max, "8000")) wing_bytes = ACFB_WING_BYTES_OLD;
    if (MAP_check_file(FTYPE_ACF, &file, begin, &c_use, &c_max, "810")) wing_bytes = ACFB_WING_BYTES;
  }

  // 4, 5. The body, or the older versions.
  int retval = 0;
  if (wing_bytes) {
    retval = read_body(p, file, wing_bytes, path);
  } else {
    retval = OLD_IO_acf(path.c_str(), p);
    // A file refused for its size has said so already.
    if (!retval && !path.empty() && !file.too_large()) log_not_loaded(path, why_not_taken(sys_path, file));
  }
  // Every stored float finite and of a size a design can have: the design checks compare with
  // strict inequalities, which NaN passes, and the flight would run on it. Refused as a short
  // file is, so that the load sequence flies the default aircraft.
  if (retval) {
    const std::string bad = ACFB_bad_float(v);
    if (!bad.empty()) {
      std::ostringstream limit;
      limit << ACFB_FLOAT_LIMIT;
      log_not_loaded(path, "its field " + bad + " is not a finite value of size below " + limit.str());
      clear_acf(p);
      retval = 0;
    }
  }
  if (retval) ACF_keep_design(p);

  // 6.
  TEXT_copy(v.name, name);
  TEXT_copy(v.path, path);

  // 7. Counts within their arrays before anything indexes by them.
  if (retval) {
    ACFB_clamp_counts(v);
    io_coc(p);
    ACF_autoset(p);
    ACF_check(p, is_batch);
  }
  return retval;
}

// [SECTION] Writing

static int write_acf(int p, int is_batch) {
  veh_struct&       v = veh[p];
  const std::string path(v.path, TEXT_len(v.path));
  if (!ouf_open(path, FTYPE_ACF, ACF_VERSION)) return 0;
  if (kept_design[p].empty()) {
    std::vector<uint8_t> body;
    ACFB_write(v, body);
    ouf.write(reinterpret_cast<const char*>(body.data()), (std::streamsize)body.size());
  } else {
    ouf.write(reinterpret_cast<const char*>(kept_design[p].data()), (std::streamsize)kept_design[p].size());
  }
  const bool written = ouf.good();
  ouf.close();
  ACF_check(p, is_batch);
  return written && !ouf.fail() ? 1 : 0;
}

int IO_acf(int IO_type, int p, int is_batch) {
  if (!slot_ok(p, "IO_acf")) return 0;
  static_assert(ACF_VERSION_OLD == 8000 && ACF_VERSION == 810, "header versions as text below");
  if (IO_type == 0) return read_acf(p, is_batch);
  if (IO_type == 1) return write_acf(p, is_batch);
  return 0;
}
