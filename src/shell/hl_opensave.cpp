// hl_opensave.cpp -- the in-simulator file dialog: a modal screen (998 open,
// 999 save) that lists its folder every frame, moves between folders with
// the list and a folder chooser, and returns the chosen name and path. Its
// file logic is core's (core/IO_opensave.cpp).
// Runs: main thread, inside a frame of the shell (a menu command, a settings
// screen, a panel instrument); it runs frames of its own until it ends.
// Reads: mnw (screen, pulse), stl.text, return_hit. Writes: wrk_path,
// C_s_input, g_file/g_path/g_file_type (the listing).

#include "shell/hl_opensave.h"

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

constexpr int   OPENSAVE_OPEN   = 998;
constexpr int   OPENSAVE_SAVE   = 999;
constexpr int   SAVE_NAME_CHARS = 30;   // a typed name is cut to this
constexpr int   TEXT_CANCEL     = 606;  // caption of the Cancel button
constexpr float LIST_X = 20.0f, LIST_Y = 180.0f;

// Kept between runs: the chooser item last chosen or matched.
static int level;

static float text_width(const char* s) {
  float w = 0.0f;
  for (; *s; ++s) w += chr_dx(*s);
  return w;
}

int dialog_opensave(int open_save, int file_type, std::string* file, std::string* path) {
  // Start.
  const int topwin = mnw.top_win;
  if (const std::string* home = opensave_home_folder(file_type)) wrk_path = *home;
  int n        = opensave_getitems(file_type);
  int file_ctr = n / 2;
  int file_hil = n / 2;
  MACIBM_startwind(open_save, "from opensave");
  C_to_C(*file, C_s_input);

  static std::string              chooser_items;
  static std::vector<std::string> chooser_folders;
  static std::vector<std::string> path_steps;

  while (mnw.top_win == open_save) {
    // The screen and its window.
    OGL_plot_background();
    BTN_fillwin(1, 19);

    // 2, 3. The list; an empty one leaves both indices alone.
    const int num_items       = opensave_getitems(file_type);
    const int selected_a_file = BTN_big_name_list(open_save, LIST_X, LIST_Y, 0.0f, 0.0f, &file_ctr, &file_hil, 0,
                                                  num_items - 1, C_s_input, nullptr);
    if (num_items > 0 && (file_hil < 0 || file_hil >= num_items)) file_hil = file_hil < 0 ? 0 : num_items - 1;

    // The frames of the list and of the name.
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

    // The folder chooser.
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

    // Cancel goes back to the screen it came from.
    if (BTN_action(45.0f, 28.0f, 0, 1, stl.text[TEXT_CANCEL])) {
      MACIBM_startwind(topwin, "from opensave Cancel");
      return 0;
    }

    // One frame.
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
