// p_annun.cpp -- the annunciator lamps, the master caution, warning and
// accept lamps (push buttons too) and the lamp test button. The world step
// decides every lamp (stg.ann_code); this drawer lays the lamps out, flashes
// the master caution and takes the pilot's pushes.
// Runs: main thread, inside the panel pass, once per slot of types 376 to
// 394 and 633. Reads: the instrument context, stg.ann_code, mnw (time,
// mouse). Writes: stg (master working flags, test time-out), the OpenGL
// state.

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_update.h"

namespace {
// The code each lamp type shows; -1 for the test button.
int an_code(int type) {
  switch (type) {
    case 377: return 0;
    case 378: return 1;
    case 379: return 2;
    case 381: return 3;
    case 383: return 4;
    case 384: return 5;
    case 385: return 6;
    case 386: return 7;
    case 382: return 8;
    case 380: return 9;
    case 389: return 10;
    case 390: return 11;
    case 391: return 12;
    case 387: return 13;
    case 388: return 14;
    case 393: return 15;
    case 394: return 16;
    case 392: return 17;
    case 633: return 18;
    default: return -1;
  }
}
bool an_is_engine(int type) { return (type >= 387 && type <= 394) || type == 633; }
}  // namespace

void update_annunciator(int engine) {
  PANEL_test_note("update_annunciator", engine);
  const int t = ins_type;
  // 1. The master lamps take a push with or without power.
  if (t >= 377 && t <= 379 && but_mouse_region(-15, -15, 15, 15, 0)) {
    if (t == 377) stg.master_caution_working = 0;
    if (t == 378) stg.master_warning_working = 0;
    if (t == 379) stg.master_accept__working = 0;
  }
  // 2. The test button lights every lamp while held, powered or not; the
  // world step sets the codes from the time-out in its next frame.
  if (t == 376) {
    const bool held = but_mouse_region(-10, -10, 10, 10, 1) != 0;
    if (held) stg.annunciator_test_timeout = mnw.totl_time + 2.0f * mnw.prd_FM;
    plot_ins_overlay(0, 0, 0, held ? 1 : 0, 2, 0, 0, 0);
    return;
  }
  // 3. No bus, no lamps.
  if (!ins_esys) return;
  const int c = an_code(t);
  if (c < 0) return;
  const int code = stg.ann_code[c];
  bool      lit  = code != 0;
  // The master caution flashes 0.4 s on, 0.4 s off.
  if (t == 377) lit = lit && intround(mnw.totl_time * 2.5f) % 2 != 0;
  if (an_is_engine(t)) lit = get_ann_code_eng(code, engine) != 0;
  plot_ins_overlay(0, 0, 0, lit ? 1 : 0, 2, 1, 0, 0);
}
