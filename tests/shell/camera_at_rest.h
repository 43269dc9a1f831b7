// camera_at_rest.h -- when a whole-program view's camera has come to rest:
// the picture tests that switch views take a view's picture at its first
// frame drawn with the same camera as the frame before, instead of a fixed
// count of frames that must cover the slowest glide.
// Reads: ren (the eye, the view's angles, the head's turn), zoom, mnw (the
// 3-D view's edges).
#pragma once

#include <cstring>

#include "core/hl_types.h"
#include "render/zoom.h"

namespace camera_at_rest {

// Where the camera stands and looks in the frame now drawn.
struct Camera {
  int   view = 0;
  float v[12] = {};
  bool  operator==(const Camera& o) const { return view == o.view && std::memcmp(v, o.v, sizeof v) == 0; }
};
inline Camera now() {
  return {ren.view_type_act,
          {ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2], ren.final_psi, ren.final_the, ren.final_phi,
           ren.cockpit_psi, ren.cockpit_the, zoom.act_zoom(), mnw.x1_rat, mnw.y1_rat, mnw.y2_rat}};
}

// Called once a frame of a view, just before the swap: true from the
// frame 'first' on when the camera is where it was the frame before.
class Watch {
 public:
  void restart() { frames_ = 0; }
  bool at_rest(int first) {
    const Camera c    = now();
    const bool   rest = ++frames_ >= first && c == last_;
    last_             = c;
    return rest;
  }
  int frames() const { return frames_; }

 private:
  Camera last_;
  int    frames_ = 0;
};

}  // namespace camera_at_rest
