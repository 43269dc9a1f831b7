// IO_opensave.cpp -- the file logic of the in-simulator file dialog: the
// folder a dialog opens in, its folder chooser and the recorder comment it
// previews. The dialog's screen is the shell's (shell/hl_opensave.cpp).
// Runs: main thread, from the dialog's frames.
// Reads: app_path, the home folders, wrk_path, the listing (g_file, g_path,
// g_file_type). Writes: the current input stream (the recorder preview).

#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"

constexpr int CHOOSER_ITEMS = 300;  // folders the chooser keeps
constexpr int CHOOSER_TEXT  = 500;  // the joined item text stays under this
constexpr int FDR_VERSION   = 1;

static const char* const NOT_AN_FDR = "-Not an FDR file-";

// Kept between runs: the recorder file whose comment is shown.
static std::string fdr_path;
static std::string fdr_comment;

static bool opensave_is_sep(char c) { return c == '/' || c == ':' || c == '\\'; }

const std::string* opensave_home_folder(int file_type) {
  switch (file_type) {
    case FTYPE_ACF: return &acf_path;
    case FTYPE_SIT: return &sit_path;
    case FTYPE_SMO: return &mov_path;
    case FTYPE_TXT: return &log_path;
    case FTYPE_FMS: return &fms_path;
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Folder chooser
// ---------------------------------------------------------------------------

// '-' separates the chooser's items: a name shows it as a blank.
static std::string shown(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c == '-') c = ' ';
  return s;
}

static void add_item(std::string* items, std::vector<std::string>* folders, const std::string& text,
                     const std::string& folder) {
  if ((int)folders->size() >= CHOOSER_ITEMS) {
    folders->back() = folder;  // a further folder replaces the last
    return;
  }
  if (!items->empty()) *items += '-';
  *items += text;
  folders->push_back(folder);
}

int opensave_chooser(int file_type, int count, std::string* items, std::vector<std::string>* folders,
                     std::vector<std::string>* steps) {
  items->clear();
  folders->clear();
  if (steps) steps->clear();

  // The program's folder first.
  add_item(items, folders, "Kavrel folder", app_path);

  // 2. The folders on the way from the program's folder down to this one.
  // (A wrk_path outside the program's folder has no way down from it.)
  const size_t base = app_path.size();
  if (file_type != FTYPE_FDR && wrk_path.size() > base && wrk_path.compare(0, base, app_path) == 0) {
    const size_t end = wrk_path.size();
    size_t       at  = base;
    while (at + 1 < end) {  // the last character never starts a name
      size_t stop = at;
      while (stop < end && !opensave_is_sep(wrk_path[stop])) ++stop;
      if (stop > at) {
        const std::string name = wrk_path.substr(at, stop - at);
        if (steps) steps->push_back(shown(name));
        add_item(items, folders, shown(name), wrk_path.substr(0, stop < end ? stop + 1 : stop));
      }
      at = stop + 1;
    }
  }

  // 3, 4, 5. The subfolders, while the item text has room.
  for (int i = 0; i < count; ++i) {
    if (g_file_type[i] != FTYPE_FOLDER) continue;
    if (items->size() + g_file[i].size() + 1 >= (size_t)CHOOSER_TEXT) continue;
    add_item(items, folders, shown(g_file[i]), g_path[i]);
  }
  return (int)folders->size();
}

// ---------------------------------------------------------------------------
// Recorder comment
// ---------------------------------------------------------------------------

// "COMM" in any case of letters: the key of the recorder's comment line.
static bool is_comm_key(const char* key) {
  static const char comm[] = "COMM";
  for (int i = 0; i < 4; ++i)
    if (key[i] == 0 || (key[i] & ~0x20) != comm[i]) return false;
  return key[4] == 0;
}

// Skips to the next line; the end of the file ends it too.
static void skip_line() {
  char c;
  while (inf[inf_use].get(c))
    if (c == '\n' || c == '\r') break;
}

const std::string& opensave_fdr_comment(const std::string& path) {
  if (path == fdr_path) return fdr_comment;
  fdr_path = path;
  fdr_comment.clear();
  // A folder is no recorder file; neither is one of another version, which
  // is only previewed here, not loaded: it is turned away without an alert.
  // 512 MiB is a generous margin over any recording (a text line a sample);
  // a larger file is refused from its size before it is read.
  if (path.empty() || opensave_is_sep(path.back()) || !inf_open(path, FTYPE_FDR, FDR_VERSION, 0, 512ll << 20)) {
    fdr_comment = NOT_AN_FDR;
    return fdr_comment;
  }
  char key[5];
  for (;;) {
    const int more = wrd_scan(key, 4, 1);
    if (key[0] == 0) break;
    if (is_comm_key(key)) {
      char c;
      inf[inf_use].get(c);  // the separator after the key
      char text[C_S_CHARS];
      str_scan(text, C_S_CHARS, 1);
      fdr_comment = text;
      break;
    }
    if (!more) break;
    skip_line();
  }
  inf[inf_use].close();
  return fdr_comment;
}
