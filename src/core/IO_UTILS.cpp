// IO_UTILS.cpp -- the file layer: paths, the common header on the shared
// streams, header checks on mapped files, the folder listing.
// Runs: inf_open, ouf_open and the listing on the main thread; the path
// helpers and the mapped checks on any thread.
// Reads: mnw.track_net.  Writes: inf, inf_is_bin, rev_inf_bin, extra_char_eoln,
// ouf, ouf_is_bin, C_s, stl_s, xer, copyright_apt, copyright_nav, wrk_path,
// g_file, g_path, g_file_type.
//
// [SECTION] File-type codes
// [SECTION] Paths
// [SECTION] Opening files on the shared streams
// [SECTION] Header checks on mapped files
// [SECTION] Folder listing

#include "core/IO_UTILS.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/hl_string.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "devices/HL_NET.h"
#include "platform/sys_platform.h"
#include "platform/sys_write_file.h"
#include "core/hl_alert.h"

std::string copyright_apt;
std::string copyright_nav;

// ===========================================================================
// [SECTION] File-type codes
// ===========================================================================
bool IO_ftype_is_binary(int ftype) {
  switch (ftype) {
    case 2: case 4: case 12: case 13: case 14: case 17: case 18: case 19: return true;
    default: return false;
  }
}

// The extension set_ext gives each code (index = code); null for none.
// Code 18 gets ".ENV", the extension the listing knows legacy tiles by.
static const char* const set_ext_table[] = {
    nullptr, nullptr, ".ACF", ".AFL", ".WPN", ".OBJ", nullptr, nullptr, ".SIT", ".SMO", ".TXT",
    ".FMS",  ".TRA",  ".CAR", ".SPA", ".REG", ".WAV", ".BMP", ".ENV", nullptr,  nullptr, nullptr,
};
static_assert(std::size(set_ext_table) == 22, "one entry per code 0..21");

// ===========================================================================
// [SECTION] Paths
// ===========================================================================
static inline bool is_sep(char c) { return c == ':' || c == '/' || c == '\\'; }

// The program's own folder is a system path as it stands: a ':' or '\\' in
// its name is part of a name. Only what follows it is the program's.
static char* after_app_folder(char* path) {
  const char*  app = SYS_app_path();
  const size_t n   = strlen(app);
  return n && strncmp(path, app, n) == 0 ? path + n : path;
}

void set_dir_chars(char* str_path) {
  if (!str_path) return;
  char work[C_TO_C_FIELD];
  C_to_C(str_path, work);
  // Linux has no drive letters: every separator becomes '/', index 1 too.
  for (char* p = after_app_folder(work); *p; ++p)
    if (*p == ':' || *p == '\\') *p = '/';
  strcpy(str_path, work);  // same length as before
}

void set_dir_chars(std::string& str_path) {
  char work[C_TO_C_FIELD];
  C_to_C(str_path, work);
  for (char* p = after_app_folder(work); *p; ++p)
    if (*p == ':' || *p == '\\') *p = '/';
  str_path = work;
}

void strip_to_path(char* full_filename) {
  if (!full_filename) return;
  if (char* slash = strrchr(full_filename, '/')) slash[1] = 0;
}

void strip_to_path(std::string& full_filename) {
  size_t slash = full_filename.rfind('/');
  if (slash != std::string::npos) full_filename.resize(slash + 1);
}

static const char* ext_of_code(int file_type) {
  return (file_type >= 0 && file_type < (int)std::size(set_ext_table)) ? set_ext_table[file_type] : nullptr;
}

void set_ext(char* cs, size_t cs_size, int file_type) {
  if (!cs || cs_size == 0) return;
  size_t n = strnlen(cs, cs_size);
  if (n > 4) n -= 4;
  if (n >= cs_size) n = cs_size - 1;
  cs[n] = 0;
  if (const char* ext = ext_of_code(file_type)) {
    size_t e = strlen(ext);
    if (n + e + 1 > cs_size) e = cs_size - 1 - n;  // never past the caller's buffer
    memcpy(cs + n, ext, e);
    cs[n + e] = 0;
  }
}

void set_ext(std::string& cs, int file_type) {
  if (cs.size() > 4) cs.resize(cs.size() - 4);
  if (const char* ext = ext_of_code(file_type)) cs += ext;
}

bool IO_check_rel_path(const char* folder, const char* name, char* err, size_t err_size) {
  auto fail = [&](const char* why) {
    if (err && err_size) snprintf(err, err_size, "IO_check_rel_path: %s", why);
    return false;
  };
  if (!name || !*name) return fail("empty name");
  const size_t n = strlen(name);
  const size_t f = folder ? strlen(folder) : 0;
  if (f + n >= (size_t)C_TO_C_FIELD) return fail("name too long (the path must stay under 500 characters)");
  if (is_sep(name[0])) return fail("absolute path");
  for (size_t i = 0; i < n; ++i)
    if ((unsigned char)name[i] < 32 || name[i] == 127) return fail("control character in name");
  // Any component equal to "..", whichever separator delimits it.
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && !is_sep(name[j])) ++j;
    if (j - i == 2 && name[i] == '.' && name[i + 1] == '.') return fail("\"..\" in name");
    i = j + 1;
  }
  if (err && err_size) err[0] = 0;
  return true;
}

// ===========================================================================
// [SECTION] Opening files on the shared streams
// ===========================================================================

// Traces go to the log only while the user has asked for them.
static void trace(const char* path, const char* because) {
  if (!mnw.track_net) return;
  xer << "I could not open the file " << path << because << '\n';
  xer.flush();
}

bool inf_too_large() { return inf[inf_use].buf().refused_bytes() >= 0; }

void IO_log_too_large(const char* reader, const std::string& path, long long size, long long max_bytes) {
  xer << reader << ": " << path << " is " << size << " bytes, more than the " << max_bytes
      << " a file of its kind can hold; it is not read\n";
  xer.flush();
}

int inf_open(const std::string& stl_path, int ftype, int version, int alert_bad_version, long long max_bytes) {
  // 1. The converted path is the one opened and the one reported.
  char path[C_TO_C_FIELD];
  C_to_C(stl_path, path);
  set_dir_chars(path);

  // 2. Reset, close, reset.
  TolvInStream& in = inf[inf_use];
  in.clear();
  in.close();
  in.clear();
  extra_char_eoln = 0;

  // 3. Binary or text by the code. The letter is checked from the first
  // byte alone, so that a large file of another kind is never read whole.
  // The file is opened once: the letter is looked at on the way in.
  const bool        bin    = IO_ftype_is_binary(ftype);
  const std::string mapped = SYS_map_path(path);
  inf_is_bin[inf_use]      = bin ? 1 : 0;
  auto refuse = [](int first, bool binary) {
    return binary ? first != 'a' && first != 'i' : first != 'A' && first != 'I';
  };
  const int first = in.open_unless_first(mapped, bin, refuse, max_bytes);
  if (first >= 0 && refuse(first, bin)) {
    trace(path, bin ? " because frst_char!='a'&&frst_char!='i'" : " because frst_char!='A'&&frst_char!='I'!");
    return 0;
  }
  // Larger than the format holds: refused before it was read, and said so
  // whatever the trace setting (such a file is never an accident of ours).
  if (in.buf().refused_bytes() >= 0) {
    IO_log_too_large("inf_open", path, in.buf().refused_bytes(), max_bytes);
    return 0;
  }

  // A file that will not open is no file.
  if (!in.is_open() || in.fail()) {
    trace(path, " because ios::failbit!");
    return 0;
  }

  // 5. The letter.
  const int letter = in.get();
  if (bin) {
    if (letter != 'a' && letter != 'i') {
      trace(path, " because frst_char!='a'&&frst_char!='i'");
      return 0;
    }
  } else {
    in.get();  // the line end of line 1
    if (letter != 'A' && letter != 'I') {
      trace(path, " because frst_char!='A'&&frst_char!='I'!");
      return 0;
    }
  }

  // 6. Only the binary letter states the byte order.
  if (letter == 'a') rev_inf_bin = 1;
  if (letter == 'i') rev_inf_bin = 0;

  // 7. The version.
  if (version > 0) {
    const int found = int_scan(path);
    if (found != version) {
      if (!alert_bad_version) {
        if (mnw.track_net) {
          xer << "I could not open the file " << path << " because version_found=" << found << "!" << '\n';
          xer.flush();
        }
        return 0;
      }
      __MACIBM_alert(0, "The following file is the wrong version for this version of Tolvik:", path,
                     "Throw that file away.",
                     "You may have to re-install Tolvik from the CD into a new folder, and throw away this folder, "
                     "if you cannot update or delete this file.",
                     ALERT_FATAL, "IO_UTILS", 774);
      return 0;
    }
    if (!bin) {
      str_scan(C_s, 500, 0);
      stl_s = C_s;
    }
  }

  // 8, 9.
  const bool good = in.good();
  if (mnw.track_net) {
    if (good)
      xer << "OK I opened the file " << path << "!" << '\n';
    else
      xer << "I could not open the file " << path << " because the file is not good!" << '\n';
    xer.flush();
  }
  return good ? 1 : 0;
}

std::string IO_out_path(const std::string& stl_path) {
  std::string path = stl_path;
  for (char& c : path)
    if (c == ':' || c == '\\') c = '/';
  const size_t n = path.size();
  if (n > 3)
    for (size_t i = n - 3; i < n; ++i)
      if (path[i] >= 'A' && path[i] <= 'Z') path[i] = (char)(path[i] - 'A' + 'a');
  return SYS_map_path(path.c_str());
}

bool IO_replace_file(const std::string& stl_path, std::string_view data, std::string* err) {
  const std::string path = IO_out_path(stl_path);
  return SYS_write_file_replace(path.c_str(), data.data(), data.size(), err);
}

int ouf_open(const std::string& stl_path, int ftype, int version) {
  // 1, 2. A name ending in ".SIT" is written ending in ".sit".
  char path[C_TO_C_FIELD];
  C_to_C(stl_path, path);
  set_dir_chars(path);
  const size_t n = strlen(path);
  if (n > 3)
    for (size_t i = n - 3; i < n; ++i)
      if (path[i] >= 'A' && path[i] <= 'Z') path[i] = (char)(path[i] - 'A' + 'a');

  // The stream is shared: the last writer's precision and column width
  // (a preference save leaves precision 0) must not reach this file.
  ouf.clear();
  ouf.close();
  ouf.clear();
  ouf.precision(6);
  ouf.width(0);

  if (IO_ftype_is_binary(ftype)) {
    // 4. 'i' and the version least significant byte first.
    ouf_is_bin = 1;
    ouf.open(SYS_map_path(path), true);
    const uint32_t v    = (uint32_t)version;
    const char     h[5] = {'i', (char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF),
                           (char)((v >> 24) & 0xFF)};
    if (ouf) ouf.write(h, 5);
  } else {
    // 5. On disk: "I" CR LF "<version> <word>" CR LF.
    ouf_is_bin = 0;
    ouf.open(SYS_map_path(path), false);
    ouf.setf(std::ios::fixed, std::ios::floatfield);
    const char* word = ftype == 20 ? copyright_apt.c_str() : ftype == 21 ? copyright_nav.c_str() : "version";
    if (ouf) ouf << "I" << '\n' << version << ' ' << word << '\n';
  }
  // Push the header to the file now, so a full disk shows here.
  if (ouf) ouf.flush();

  // A header that did not reach the file: the save failed.
  if (!ouf.good()) {
    __MACIBM_alert(0,
                   "I could not save the file! Could the directory that the file sits in be missing? Or flagged as "
                   "READ-ONLY by the operating system? (Windows machines typically do this).",
                   path, "Could the file be flagged as read-only? This happens in Windows if you copy it from a CD!",
                   "Try putting this stg.in the background and then flag the file as NOT read-only, or creating the "
                   "folder listed in the path above.",
                   ALERT_INFORM2, "IO_UTILS", 820);
    return 0;
  }
  return 1;
}

// ===========================================================================
// [SECTION] Header checks on mapped files
// ===========================================================================
// The data is [MAP_add, MAP_add + len); every look at or past len sees a
// NUL, so no check reads outside the mapping.

static inline unsigned char at(const unsigned char* d, int i, int len) { return i < len ? d[i] : 0; }
static inline bool          map_line_end(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

int TXT_MAP_eoln(const unsigned char* MAP_add, int c_use, int c_max) {
  if (!MAP_add || c_use < 0 || c_use >= c_max) return 1;
  return map_line_end(MAP_add[c_use]) ? 1 : 0;
}

void TXT_MAP_finish_line(const unsigned char* MAP_add, int* c_use, int c_max) {
  if (!MAP_add || !c_use || *c_use < 0) return;
  while (*c_use < c_max && map_line_end(MAP_add[*c_use])) ++*c_use;
}

// Powers beyond the scanners' table: only tokens of over 22 decimals.
float TXT_MAP_pow10_far(int n) { return xpow(10.0f, (float)n); }

// Steps 1 and 2 of both checks: cursor and length to 0, refuse a file that is
// not mapped or is empty, then the length. Files longer than INT_MAX bytes
// do not fit the int cursor and are refused too.
static bool map_begin(TolvMappedFile* MAP_file, const unsigned char* MAP_add, int* c_use, int* c_max) {
  *c_use = 0;
  *c_max = 0;
  if (!MAP_add || !MAP_file || !MAP_file->mBegin || !MAP_file->mEnd) return false;
  const ptrdiff_t len = MAP_file->mEnd - MAP_file->mBegin;
  if (len <= 0 || len > (ptrdiff_t)INT_MAX) return false;
  *c_max = (int)len;
  return true;
}

// Passes the first line: to its first line-end byte, then over the run.
static void pass_first_line(const unsigned char* d, int* c, int len) {
  while (*c < len && !map_line_end(d[*c])) ++*c;
  TXT_MAP_finish_line(d, c, len);
}

static inline void skip_spaces(const unsigned char* d, int* c, int len) {
  while (*c < len && d[*c] == ' ') ++*c;
}

// The version a binary header must hold: a text of 1 to 9 digits (signs
// count as the decimal text rule says), anything else -1.
static int required_binary_version(const char* ver_text) {
  const size_t n = strlen(ver_text);
  if (n < 1 || n > 9 || !str_is_int(std::string(ver_text, n))) return -1;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    int p = 1;
    for (size_t k = i + 1; k < n; ++k) p *= 10;
    v += chr_to_int(ver_text[i]) * p;
  }
  return v;
}

int MAP_check_file(int ftype, TolvMappedFile* MAP_file, const unsigned char* MAP_add, int* c_use, int* c_max,
                   const char* req_version_str) {
  if (!c_use || !c_max) return 0;
  if (!map_begin(MAP_file, MAP_add, c_use, c_max)) return 0;
  if (!req_version_str) return 0;
  const int            len = *c_max;
  const unsigned char* d   = MAP_add;
  int&                 c   = *c_use;

  // 3. Files without a header.
  if (strncmp(req_version_str, "NOT KAVREL", 10) == 0) return 1;

  if (IO_ftype_is_binary(ftype)) {
    // 4.1 The letter; 'a' and 'i' set the byte order even when the rest fails.
    const unsigned char letter = d[0];
    c                          = 1;
    if (letter == 'a') rev_inf_bin = 1;
    if (letter == 'i') rev_inf_bin = 0;
    // 4.2 The version: 0 when nothing follows the letter. A header cut short
    // inside its four version bytes has no version at all: refused.
    int32_t found = 0;
    if (len > 1) {
      if (len < 5) return 0;
      uint32_t u;
      if (rev_inf_bin)
        u = (uint32_t)d[1] << 24 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 8 | d[4];
      else
        u = (uint32_t)d[4] << 24 | (uint32_t)d[3] << 16 | (uint32_t)d[2] << 8 | d[1];
      found = (int32_t)u;
      c += 4;
    }
    // 4.3 to 4.5
    if (letter != 'a' && letter != 'i') return 0;
    return found == required_binary_version(req_version_str) ? 1 : 0;
  }

  // 5.1 Text: "I" or "A".
  if (d[0] != 'I' && d[0] != 'A') return 0;
  // 5.2
  pass_first_line(d, &c, len);
  // 5.3 The first three characters of the version line, as strncmp does.
  for (int k = 0; k < 3; ++k) {
    const unsigned char a = at(d, c + k, len);
    const unsigned char b = (unsigned char)req_version_str[k];
    if (a != b) return 0;
    if (a == 0) break;
  }
  // 5.4 Spaces, then the version word (a NUL does not end it).
  skip_spaces(d, &c, len);
  while (c < len && d[c] != ' ' && d[c] != '\n' && d[c] != '\r') ++c;
  // 5.5
  if (c >= len) return 1;
  // 5.6 The rest of the version line: kept for codes 20 and 21.
  skip_spaces(d, &c, len);
  const int rest = c;
  while (c < len && !map_line_end(d[c])) ++c;
  if (ftype == 20) copyright_apt.assign((const char*)d + rest, (size_t)(c - rest));
  if (ftype == 21) copyright_nav.assign((const char*)d + rest, (size_t)(c - rest));
  // 5.7
  TXT_MAP_finish_line(d, &c, len);
  return 1;
}

int MAP_check_file_text_typed(TolvMappedFile* MAP_file, const unsigned char* MAP_add, int* c_use, int* c_max,
                              const int* req_versions, const char* req_file_type, std::string* out_copyright) {
  if (!c_use || !c_max) return 0;
  if (!map_begin(MAP_file, MAP_add, c_use, c_max)) return 0;
  if (!req_versions || !req_file_type) return 0;
  const int            len = *c_max;
  const unsigned char* d   = MAP_add;
  int&                 c   = *c_use;

  // Only 'A' and 'I' begin a text file.
  if (d[0] != 'A' && d[0] != 'I') return 0;
  pass_first_line(d, &c, len);

  // 3. The version word, read the lenient way: white space, a sign, digits;
  // 0 without digits. Values beyond int saturate rather than overflow.
  skip_spaces(d, &c, len);
  int w = c;
  while (c < len && d[c] != ' ' && d[c] != '\n' && d[c] != '\r') ++c;
  const int word_end = c;
  while (w < word_end && (d[w] == '\t' || d[w] == '\v' || d[w] == '\f')) ++w;
  bool neg = false;
  if (w < word_end && (d[w] == '+' || d[w] == '-')) neg = d[w++] == '-';
  int64_t v = 0;
  while (w < word_end && d[w] >= '0' && d[w] <= '9') {
    v = v * 10 + (d[w++] - '0');
    if (v > (int64_t)INT_MAX + 1) v = (int64_t)INT_MAX + 1;
  }
  if (neg) v = -v;
  const int found = (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX);

  // The version must be one of those asked for.
  int matched = 0;
  for (const int* p = req_versions; *p; ++p)
    if (*p == found) {
      matched = *p;
      break;
    }
  if (!matched) return 0;

  // 5. The rest of the version line.
  if (c < len) {
    skip_spaces(d, &c, len);
    const int rest = c;
    while (c < len && !map_line_end(d[c])) ++c;
    if (out_copyright) out_copyright->assign((const char*)d + rest, (size_t)(c - rest));
    TXT_MAP_finish_line(d, &c, len);
  }
  // Nothing after the version: no type word.
  if (c >= len) return 0;

  // 7. The type word, whole and case-sensitive, followed by a space or a line end.
  skip_spaces(d, &c, len);
  const int word = c;
  const size_t tn = strlen(req_file_type);
  size_t k = 0;
  while (k < tn && (unsigned char)req_file_type[k] == at(d, c + (int)k, len)) ++k;
  const unsigned char after = at(d, c + (int)k, len);
  if (k < tn || (after != ' ' && !map_line_end(after))) {
    c = word;
    return 0;
  }
  c += (int)tn;

  // 8. The rest of the third line.
  if (c < len) {
    skip_spaces(d, &c, len);
    while (c < len && !map_line_end(d[c])) ++c;
    TXT_MAP_finish_line(d, &c, len);
  }
  // Matched or not.
  return matched;
}

// ===========================================================================
// [SECTION] Folder listing
// ===========================================================================

// Extension (upper case) -> code. Both image extensions give 17.
struct ext_code {
  const char* ext;
  int         code;
};
static const ext_code listing_ext_table[] = {
    {".ACF", 2},  {".AFL", 3},  {".WPN", 4},  {".OBJ", 5},  {".FDR", 7},  {".SIT", 8},
    {".SMO", 9},  {".TXT", 10}, {".FMS", 11}, {".TRA", 12}, {".CAR", 13}, {".SPA", 14},
    {".REG", 15}, {".WAV", 16}, {".BMP", 17}, {".PNG", 17}, {".ENV", 18},
};
static_assert(std::size(listing_ext_table) == 17, "extension table");

int opensave_takeit(int n_ret, int file_type) {
  // 1. The full path must fit a 500-character field.
  char full[C_TO_C_FIELD];
  C_to_C(g_path[n_ret], full);

  // 2, 3. The last four characters of the name, upper case, pick the code,
  // a folder's too.
  const std::string& name = g_file[n_ret];
  if (name.size() >= 4) {
    char file_ext[5];
    for (int i = 0; i < 4; ++i) {
      file_ext[i] = name[name.size() - 4 + i];
      xchr_to_upper(&file_ext[i]);
    }
    file_ext[4] = 0;
    for (const ext_code& e : listing_ext_table)
      if (memcmp(file_ext, e.ext, 5) == 0) {
        g_file_type[n_ret] = e.code;
        break;
      }
  }

  // 4. Hidden names, the folder itself and its parent.
  if (name.empty() || name[0] == '.') return 0;

  // 5, 6.
  if (g_file_type[n_ret] == 1 || g_file_type[n_ret] == file_type || file_type == 0) return 1;
  return 0;
}

int opensave_getitems(int file_type) {
  // 1, 2.
  set_dir_chars(wrk_path);
  if (wrk_path.empty() || wrk_path.back() != '/') {
    __MACIBM_alert(0, "Working path does not appear to be a directory!",
                   "This is not consistent with my labelling practices!",
                   "I need to end all paths with the directory indicator!",
                   "See the instrument-check in Corvix for example.", ALERT_FATAL, "IO_UTILS", __LINE__);
    return 0;
  }

  // 3, 4. A missing or unreadable folder is an empty list.
  std::vector<SysDirEntry> entries;
  if (!SYS_list_dir(SYS_map_path(wrk_path.c_str()).c_str(), entries)) return 0;

  // Sort first, then keep: the first 1000 are the first 1000 by name, not
  // whichever the system happened to deliver first. Byte order, unsigned.
  std::stable_sort(entries.begin(), entries.end(), [](const SysDirEntry& a, const SysDirEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
  });

  // The folder's entries.
  // The dialog lists its folder every frame: the skipped names of a folder
  // are logged once, not once a frame.
  static std::string logged_folder;
  const bool         log_skips = wrk_path != logged_folder;
  const int          max_kept  = (int)std::size(g_file);
  int                count     = 0;
  for (const SysDirEntry& e : entries) {
    if (count >= max_kept) break;
    // '|' ends a list widget's entry and ':' and '\\' are folder separators
    // here: such a name cannot be shown or reopened, so it is left out.
    if (e.name.find_first_of("|:\\") != std::string::npos) {
      if (log_skips) {
        xer << "opensave_getitems: skipped \"" << e.name << "\" in " << wrk_path << ": '|', ':' or '\\' in the name"
            << '\n';
        logged_folder = wrk_path;
      }
      continue;
    }
    g_file[count]      = e.name;
    g_path[count]      = wrk_path + e.name;
    if (e.is_dir) g_path[count] += '/';
    g_file_type[count] = e.is_dir ? 1 : 0;
    if (opensave_takeit(count, file_type))
      ++count;
    else
      g_file[count].clear();
  }
  return count;
}
