// hl_acf.cpp -- screen 8, special flight starts: the aircraft files of the
// shuttle, tow, refuelling and carried starts, the three custom situation
// files, and where the refuelling, carried and formation starts put the
// other aircraft. The screen loads nothing; the flight start and the
// situation command read these fields.
// Runs: every frame while screen 8 is up (manage_acf, from the application
// frame). Writes: the stg fields of the special starts.

#include "screens/WINDOWS.h"

#include <cstdio>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "shell/HL_BTN.h"

namespace {

struct FileRow {
  float y;
  int   text;
  char* field;
  int   kind;
};

struct NumberRow {
  float* value;
  float  x, y;
  int    digits, decimals;
  bool   heading;  // 0 to 360 degrees; the others run as far as their digits
  int    text;
};

// One selector: the dialog's path goes into the field whole; a path the
// field cannot hold is refused with a message and the field keeps its path.
void file_row(const FileRow& r) {
  std::string name = util_file_name(r.field), path = r.field;
  if (!BTN_select_file(55.0f, r.y, &name, &path, r.kind, 998, stl.text[r.text])) return;
  if (path.size() >= (size_t)STG_TEXT_CHARS) {
    __MACIBM_alert(mnw.top_win, "This file's path is too long to keep:", path.substr(0, 100),
                   "Move the file to a folder nearer the top and choose it again.", "", ALERT_INFORM2, "hl_acf",
                   __LINE__);
    return;
  }
  std::snprintf(r.field, STG_TEXT_CHARS, "%s", path.c_str());
}

}  // namespace

std::string util_file_name(const std::string& path) {
  // The last separator that is not the path's last character.
  if (path.size() < 2) return path;
  const size_t at = path.find_last_of(":/\\", path.size() - 2);
  return at == std::string::npos ? path : path.substr(at + 1);
}

void manage_acf() {
  BTN_fillwin(1, 19);
  float nx = 0.0f, ny = 0.0f;
  BTN_subwin(0.0f, 13, 10.0f, 10.0f, -1.0f, 206.0f, "", &nx, &ny);
  BTN_subwin(0.0f, 13, 10.0f, ny, -1.0f, -1.0f, "", &nx, &ny);

  const FileRow files[] = {
      {450, 618, stg.acf_path_shuttle, FTYPE_ACF},      {425, 619, stg.acf_path_tow, FTYPE_ACF},
      {400, 691, stg.acf_path_ref_airforce, FTYPE_ACF}, {375, 692, stg.acf_path_ref_navy, FTYPE_ACF},
      {350, 693, stg.acf_path_carry, FTYPE_ACF},        {300, 22, stg.cus_sit_1, FTYPE_SIT},
      {275, 23, stg.cus_sit_2, FTYPE_SIT},              {250, 24, stg.cus_sit_3, FTYPE_SIT},
  };
  for (const FileRow& r : files) file_row(r);

  const NumberRow numbers[] = {
      {&stg.ref_v_ktas, 200, 165, 5, 0, false, 694},   {&stg.ref_alt_ft, 190, 115, 6, 0, false, 695},
      {&stg.ref_psi_true, 220, 65, 3, 0, true, 696},   {&stg.car_v_ktas, 500, 165, 5, 0, false, 697},
      {&stg.car_alt_ft, 490, 115, 6, 0, false, 698},   {&stg.car_psi_true, 520, 65, 3, 0, true, 699},
      {&stg.for_v_rat, 800, 165, 5, 3, false, 32},     {&stg.for_alt_ft, 790, 115, 6, 0, false, 34},
      {&stg.for_psi_true, 820, 65, 3, 0, true, 35},
  };
  for (const NumberRow& n : numbers) {
    if (n.heading)
      BTN_flt_range(n.x, n.y, n.value, n.digits, n.decimals, 0.0f, 360.0f, stl.text[n.text]);
    else
      BTN_flt(n.x, n.y, n.value, n.digits, n.decimals, 0, stl.text[n.text]);
  }
}
