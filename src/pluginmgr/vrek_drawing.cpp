// vrek_drawing.cpp -- draw callbacks and the drawing dispatch: each drawing
// code of the host becomes one or two plug-in phase sides, and code 20 ends
// with the mouse drag and the plug-in windows.
// Runs: main thread, from plug-in calls and from the host's drawing hook
// (twenty codes a frame, so nothing here touches the heap).
// Reads and writes: s_disp.draws; reads the window list at code 20.

#include <cstddef>

#include "vrek_display.h"

static bool same_registration(const DrawCallbackRecord& r, VREKDrawCallback_f callback, int32_t owner,
                              int32_t phase, int32_t wants_before, void* refcon) {
  return !r.dead && r.callback == callback && r.owner == owner && r.phase == phase &&
         r.wants_before == wants_before && r.refcon == refcon;
}

int32_t VREKRegisterDrawCallback(VREKDrawCallback_f callback, int32_t phase, int32_t wants_before,
                                 void* refcon) {
  const int32_t owner = GetCurrentPluginID();
  for (const DrawCallbackRecord& r : s_disp.draws)
    if (same_registration(r, callback, owner, phase, wants_before, refcon)) return 0;
  s_disp.draws.push_back({callback, owner, phase, wants_before, refcon, false});
  s_disp.draw_keys.push_back(DISP_draw_key(phase, wants_before));
  return 1;
}

int32_t VREKUnregisterDrawCallback(VREKDrawCallback_f callback, int32_t phase, int32_t wants_before,
                                   void* refcon) {
  const int32_t owner = GetCurrentPluginID();
  auto&         v     = s_disp.draws;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!same_registration(v[i], callback, owner, phase, wants_before, refcon)) continue;
    if (s_disp.walk_depth > 0) {
      v[i].dead           = true;  // a walk may hold its index
      s_disp.draw_keys[i] = DISP_DEAD_KEY;
      s_disp.dirty        = true;
    } else {
      v.erase(v.begin() + (std::ptrdiff_t)i);
      s_disp.draw_keys.erase(s_disp.draw_keys.begin() + (std::ptrdiff_t)i);
    }
    return 1;
  }
  return 0;
}

int32_t RunDrawCallbacks(int32_t is_before, int32_t phase) {
  int32_t     result = 1;
  DisplayWalk walk;
  // Registrations made by a callback land past `n`: this walk does not see them.
  const size_t   n    = s_disp.draw_keys.size();
  const uint64_t want = DISP_draw_key(phase, is_before);
  for (size_t i = 0; i < n; ++i) {
    if (s_disp.draw_keys[i] != want) continue;  // other phase or side, or removed
    const DrawCallbackRecord& r = s_disp.draws[i];
    VREKDrawCallback_f cb     = r.callback;
    void*              refcon = r.refcon;
    PluginContext      ctx(r.owner);
    // A null callback counts as an answer of 1.
    if (ctx.enabled() && cb)
      result &= GuardedPluginCall("draw callback", 1, [&] { return cb(phase, is_before, refcon); });
  }
  return result;
}

// Code 20's last step: the windows back to front, so the front one is drawn last.
static void draw_windows() {
  WindowSnapshot list;
  for (size_t i = list.size(); i-- > 0;) {
    WindowRecord* w = list.at(i);
    if (!w || !w->visible) continue;
    PluginContext ctx(w->owner);
    if (ctx.enabled() && w->draw) GuardedPluginCallVoid("window draw", [&] { w->draw(w, w->refcon); });
  }
}

int32_t DispatchDrawing(int32_t code) {
  switch (code) {
    case 1: {
      const int32_t r = RunDrawCallbacks(1, VREK_PHASE_WORLD);
      RunDrawCallbacks(0, VREK_PHASE_WORLD);
      return r;
    }
    case 2: return RunDrawCallbacks(1, VREK_PHASE_TERRAIN);
    case 3: RunDrawCallbacks(0, VREK_PHASE_TERRAIN); return 1;
    case 4: return RunDrawCallbacks(1, VREK_PHASE_AIRPORTS);
    case 5: RunDrawCallbacks(0, VREK_PHASE_AIRPORTS); return 1;
    case 6: return RunDrawCallbacks(1, VREK_PHASE_NEVER);
    case 7: RunDrawCallbacks(0, VREK_PHASE_NEVER); return 1;
    case 8: return RunDrawCallbacks(1, VREK_PHASE_EFFECTS);
    case 9: RunDrawCallbacks(0, VREK_PHASE_EFFECTS); return 1;
    case 10: return RunDrawCallbacks(1, VREK_PHASE_TRAFFIC);
    case 11: RunDrawCallbacks(0, VREK_PHASE_TRAFFIC); return 1;
    case 12:
      RunDrawCallbacks(1, VREK_PHASE_WORLD_END);
      RunDrawCallbacks(0, VREK_PHASE_WORLD_END);
      return 1;
    case 13: {
      const int32_t r = RunDrawCallbacks(1, VREK_PHASE_COCKPIT);
      RunDrawCallbacks(0, VREK_PHASE_COCKPIT);
      return r;
    }
    case 14: return RunDrawCallbacks(1, VREK_PHASE_PANEL_BACK);
    case 15: RunDrawCallbacks(0, VREK_PHASE_PANEL_BACK); return 1;
    case 16: return RunDrawCallbacks(1, VREK_PHASE_INSTRUMENTS);
    case 17: RunDrawCallbacks(0, VREK_PHASE_INSTRUMENTS); return 1;
    case 18:
      RunDrawCallbacks(1, VREK_PHASE_COCKPIT_END);
      RunDrawCallbacks(0, VREK_PHASE_COCKPIT_END);
      return 1;
    case 19: return RunDrawCallbacks(1, VREK_PHASE_OVERLAY);
    case 20:
      SendMouseDrag();
      RunDrawCallbacks(0, VREK_PHASE_OVERLAY);
      draw_windows();
      return 1;
    default: return 1;
  }
}
