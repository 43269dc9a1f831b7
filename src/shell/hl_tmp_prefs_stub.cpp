// temporary: replaced by the preference files at merge
// hl_tmp_prefs_stub.cpp -- the least preference files: the resolution file
// is read and written with its eight values; the main preference file is
// written as its header and 11,493 zero bytes (11,498 bytes in all) and
// never read; situations and replays are not handled. init_gen sets nothing.
// Runs: main thread. Reads and writes mnw (the resolution fields).

#include "shell/hl_tmp_prefs.h"

#include <cstdio>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"

static constexpr int    PREFS_VERSION    = 804;
static constexpr size_t MAIN_PREFS_BYTES = 11498;  // the header's 5 bytes and the field list

int handle_prefs(int type, int kind, std::string path) {
  if (type == 0) {
    int ok = 0;
    if (kind == 6) {
      ok = inf_open(path, FTYPE_ANY, PREFS_VERSION, 0);
      if (ok) {
        mnw.x_res_req   = int_scan(path);
        mnw.y_res_req   = int_scan(path);
        mnw.col_res_req = int_scan(path);
        mnw.set_res_req = int_scan(path);
        mnw.lang        = int_scan(path);
        mnw.keylist_up  = int_scan(path);
        mnw.prd_FM      = flt_scan(path);
        mnw.prd_UI      = flt_scan(path);
        inf[inf_use].close();
      }
    } else if (kind == 7) {
      ok = ouf_open(path, FTYPE_ANY, PREFS_VERSION);
      if (ok) {
        char line[128];
        snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", mnw.x_res_req, mnw.y_res_req,
                 mnw.col_res_req, mnw.set_res_req, mnw.lang, mnw.keylist_up, mnw.prd_FM, mnw.prd_UI);
        ouf << line;
        ouf.close();
      }
    }
    if (mnw.x_res_req < 1024 || mnw.x_res_req > 9999) mnw.x_res_req = 1024;
    if (mnw.y_res_req < 768 || mnw.y_res_req > 9999) mnw.y_res_req = 768;
    if (kind == 6) {
      mnw.x_res_now   = mnw.x_res_req;
      mnw.y_res_now   = mnw.y_res_req;
      mnw.col_res_now = mnw.col_res_req;
      mnw.set_res_now = mnw.set_res_req;
    }
    return ok;
  }
  if (type == 1 && kind == 7) {
    if (!ouf_open(path, FTYPE_PREFS, PREFS_VERSION)) return 0;
    std::vector<char> body(MAIN_PREFS_BYTES - 5, 0);
    ouf.write(body.data(), (std::streamsize)body.size());
    ouf.close();
    return 1;
  }
  return 0;
}

void init_gen() {}
