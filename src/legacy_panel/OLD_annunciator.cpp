// OLD_annunciator.cpp -- the legacy annunciator lights: a light shows its
// lit image while the world step's state for it is set; master caution and
// master accept are also push buttons that cancel themselves.
// Runs: main thread, inside the legacy panel pass.
// Reads: stg.ann_code (written by the world step), mnw (pointer, buttons,
// clock), the instrument context.  Writes: stg.master_caution_working,
// stg.master_accept__working, stg.annunciator_test_timeout,
// mnw.cursor_type.
#include "core/hl_types.h"
#include "legacy_panel/OLD_hitbox.h"
#include "legacy_panel/OLD_prims.h"
#include "legacy_panel/OLD_switches.h"
#include "panel/p_update.h"

namespace {

// The entry of stg.ann_code that lights each type from 377 to 394; -1 for
// the lights no legacy panel shows (lamp test 376, master warning 378, GPWS
// 380, speedbrake 382). Entries 10 and up are engine masks.
constexpr int ANN_FIRST = 376;
constexpr int ANN_ENTRY[] = {
    -1,  // 376 lamp test button
    0,   // 377 master caution
    -1,  // 378 master warning
    2,   // 379 master accept
    -1,  // 380 GPWS
    3,   // 381 autopilot disconnect
    -1,  // 382 speedbrake
    4,   // 383 low vacuum
    5,   // 384 low voltage
    6,   // 385 fuel quantity
    7,   // 386 hydraulic pressure
    13,  // 387 inverter
    14,  // 388 generator
    10,  // 389 fuel pressure
    11,  // 390 oil pressure
    12,  // 391 oil temperature
    17,  // 392 auto-ignition
    15,  // 393 chip detector
    16,  // 394 engine fire
};
static_assert(sizeof(ANN_ENTRY) / sizeof(ANN_ENTRY[0]) == 394 - ANN_FIRST + 1, "one entry per type 376 to 394");
constexpr int ANN_FIRST_MASK = 10;

}  // namespace

void OLD_update_annunciator(int engine) {
  // No power on the slot's bus: dark, no outline, no click.
  if (!ins_esys) return;
  const int type = ins_type;
  if (engine == -1 && OLD_but_mouse_region(-10, -10, 10, 10, 1)) {
    // Press to test: the world step lights every light until then.
    stg.annunciator_test_timeout = mnw.totl_time + 0.1f;
    return;
  }
  if (type == 377 && OLD_but_mouse_region(-15, -15, 15, 15, 0)) stg.master_caution_working = 0;
  if (type == 379 && OLD_but_mouse_region(-15, -15, 15, 15, 0)) stg.master_accept__working = 0;
  if (type < ANN_FIRST || type > 394) return;
  const int entry = ANN_ENTRY[type - ANN_FIRST];
  if (entry < 0) return;
  const int code = stg.ann_code[entry];
  const int lit  = entry >= ANN_FIRST_MASK ? get_ann_code_eng(code, engine) : code != 0;
  if (lit) OLD_plot_INS_handle(0, 0, 0);
}
