// IO_opensave.cpp -- the in-simulator file dialog: a modal screen (998 open,
// 999 save) that lists its folder every frame, moves between folders with
// the list and a folder chooser, and returns the chosen name and path.
// Runs: main thread, inside a frame of the shell (a menu command, a settings
// screen, a panel instrument); it runs frames of its own until it ends.
// Reads: app_path, the home folders, mnw (screen, pulse), stl.text,
// return_hit. Writes: wrk_path, C_s_input, g_file/g_path/g_file_type (the
// listing), the current input stream (the recorder preview).

#include <cstring>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "shell/EVENT.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/HL_BTN.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

constexpr int   OPENSAVE_OPEN       = 998;
constexpr int   OPENSAVE_SAVE       = 999;
constexpr int   CHOOSER_ITEMS       = 300;  // folders the chooser keeps
constexpr int   CHOOSER_TEXT        = 500;  // the joined item text stays under this
constexpr int   SAVE_NAME_CHARS     = 30;   // a typed name is cut to this
constexpr int   TEXT_CANCEL         = 606;  // caption of the Cancel button
constexpr int   FDR_VERSION         = 1;
constexpr float LIST_X = 20.0f, LIST_Y = 180.0f;

static const char* const NOT_AN_FDR = "-Not an FDR file-";

// Kept between runs: the chooser item last chosen or matched, and the
// recorder file whose comment is shown.
static int         level;
static std::string fdr_path;
static std::string fdr_comment;

static bool is_sep(char c) { return c == '/' || c == ':' || c == '\\'; }

// The folder a dialog of this code opens in; null when it has none.
static const std::string* home_folder(int file_type) {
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

  // 1.
  add_item(items, folders, "Kavrel folder", app_path);

  // 2. The folders on the way from the program's folder down to this one.
  // (A wrk_path outside the program's folder has no way down from it.)
  const size_t base = app_path.size();
  if (file_type != FTYPE_FDR && wrk_path.size() > base && wrk_path.compare(0, base, app_path) == 0) {
    const size_t end = wrk_path.size();
    size_t       at  = base;
    while (at + 1 < end) {  // the last character never starts a name
      size_t stop = at;
      while (stop < end && !is_sep(wrk_path[stop])) ++stop;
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
  if (path.empty() || is_sep(path.back()) || !inf_open(path, FTYPE_FDR, FDR_VERSION, 0)) {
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

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------

static float text_width(const char* s) {
  float w = 0.0f;
  for (; *s; ++s) w += chr_dx(*s);
  return w;
}

int dialog_opensave(int open_save, int file_type, std::string* file, std::string* path) {
  // Start.
  const int topwin = mnw.top_win;
  if (const std::string* home = home_folder(file_type)) wrk_path = *home;
  int n        = opensave_getitems(file_type);
  int file_ctr = n / 2;
  int file_hil = n / 2;
  MACIBM_startwind(open_save, "from opensave");
  C_to_C(*file, C_s_input);

  static std::string              chooser_items;
  static std::vector<std::string> chooser_folders;
  static std::vector<std::string> path_steps;

  while (mnw.top_win == open_save) {
    // 1.
    OGL_plot_background();
    BTN_fillwin(1, 19);

    // 2, 3. The list; an empty one leaves both indices alone.
    const int num_items       = opensave_getitems(file_type);
    const int selected_a_file = BTN_big_name_list(open_save, LIST_X, LIST_Y, 0.0f, 0.0f, &file_ctr, &file_hil, 0,
                                                  num_items - 1, C_s_input, nullptr);
    if (num_items > 0 && (file_hil < 0 || file_hil >= num_items)) file_hil = file_hil < 0 ? 0 : num_items - 1;

    // 4.
    BTN_frame2(15, 20.0f, 300.0f, 280.0f, 120.0f, "");
    BTN_frame1(9, 160.0f, 52.0f, 280.0f, 0);

    // 5. The name field: the typed name (save) or the highlighted entry (open).
    if (open_save == OPENSAVE_SAVE) {
      if (strlen(C_s_input) > (size_t)SAVE_NAME_CHARS) C_s_input[SAVE_NAME_CHARS] = 0;
      OGL_string(39, 25.0f, 49.0f, C_s_input, 510.0f, 100);
      const float x = 26.0f + text_width(C_s_input);
      OGL_line(39, mnw.pulse_alpha, x, 48.0f, x, 55.0f);
    } else if (num_items > 0) {
      OGL_string(39, 25.0f, 49.0f, g_file[file_hil], 510.0f, 100);
    }

    // 6. The chooser; the path steps, or for recorder files the comment.
    const int pop_cntr = opensave_chooser(file_type, num_items, &chooser_items, &chooser_folders, &path_steps);
    if (file_type == FTYPE_FDR) {
      if (num_items > 0) {
        const std::string& comment = opensave_fdr_comment(g_path[file_hil]);
        if (!comment.empty()) OGL_string(41, 30.0f, 405.0f, comment, 280.0f, 100);
      }
    } else {
      for (int k = 1; k <= (int)path_steps.size(); ++k)
        OGL_string(41, 20.0f + 10.0f * k, 415.0f - 10.0f * k, path_steps[(size_t)k - 1], 9999.0f, 100);
    }

    // 7. The chooser shows the current folder when it is one of its items.
    if (level > pop_cntr - 1) level = pop_cntr - 1;
    if (level < 0) level = 0;
    for (int i = 0; i < pop_cntr; ++i)
      if (chooser_folders[(size_t)i] == wrk_path) level = i;

    // 8.
    bool moved = false;
    if (BTN_textlist(mnw.win_dx / 2.0f, 438.0f, &level, chooser_items, "") && level >= 0 && level < pop_cntr) {
      wrk_path = chooser_folders[(size_t)level];
      moved    = true;
    }

    if (!moved) {
      // 9. Return confirms the typed name, whatever is highlighted.
      if (open_save == OPENSAVE_SAVE && return_hit) {
        std::string name = C_s_input;
        set_ext(name, file_type);
        *file = name;
        *path = wrk_path + name;
        MACIBM_startwind(topwin, "from opensave win_save return_hit");
        return 1;
      }
      // 10. A click (or Return) takes the highlighted entry: a folder is
      // entered, a file ends an open dialog.
      if ((selected_a_file || return_hit) && num_items > 0) {
        if (g_file_type[file_hil] == FTYPE_FOLDER) {
          wrk_path += g_file[file_hil] + '/';
          file_hil = opensave_getitems(file_type) / 2;
        } else if (open_save == OPENSAVE_OPEN) {
          *file = g_file[file_hil];
          *path = g_path[file_hil];
          MACIBM_startwind(topwin, "from opensave win_open return_hit");
          return 1;
        }
      }
    }

    // 11.
    if (BTN_action(45.0f, 28.0f, 0, 1, stl.text[TEXT_CANCEL])) {
      MACIBM_startwind(topwin, "from opensave Cancel");
      return 0;
    }

    // 12.
    MACIBM_event_proc();

    // A close (the window's, SIGINT, SIGTERM) cancels the dialog; the main
    // loop then shuts down.
    if (g_done && mnw.top_win == open_save) {
      MACIBM_startwind(topwin, "from opensave close");
      return 0;
    }
  }
  return 0;
}

int dialog_opensave(int open_save, int file_type, char* cfile, char* cpath) {
  std::string file = cfile;
  std::string path = cpath;
  const int   r    = dialog_opensave(open_save, file_type, &file, &path);
  C_to_C(file, cfile);
  C_to_C(path, cpath);
  return r;
}
