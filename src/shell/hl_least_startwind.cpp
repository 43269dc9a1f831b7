// hl_least_startwind.cpp -- the least screen switcher: the screen code is
// taken, the progress screen may draw, and the click and drag state is
// cleared. Replaced when the screen switcher lands.
// Runs: main thread. Writes mnw.top_win, mouse state, plot_init_lights.

#include "core/hl_types.h"
#include "shell/hl_mnw.h"

void MACIBM_startwind(int screen, const std::string&) {
  mnw.top_win        = screen;
  mnw.mouse_clicked  = 0;
  mnw.now_dragging   = 0;
  mnw.delay_dragging = 0;
  plot_init_lights   = 1;
}

void MACIBM_update_back_texes() {}
