// 0_plot_person.cpp -- a standing person of seven textured boxes, 1.9 m
// tall, waving the right arm: the balloons' passengers.
// Runs: main thread, inside the scene pass (the caller sets colour and
// state).  Reads: mnw.totl_time.  Writes: texture unit 0's binding.

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "render/0_plot_utils.h"
#include "render/hl_least_render.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int kPersonSlot = 315;  // "world:person.png": body s 0..0.75, arms s 0.75..1

// One box: its base, size (width x, height y, depth z), texture rectangle
// (s across the sides, t from the base to the top) and its tilt about z.
struct PersonBox {
  float x, y, z, w, h, d, s0, s1, t_base, t_top, tilt;
};
// The arms map t upside down: they hang or reach from the shoulder. The
// right arm's tilt is the wave, filled in per call.
constexpr int       kRightArm      = 4;
constexpr PersonBox kPersonBoxes[] = {
    {0.0f, 1.7f, -0.05f, 0.2f, 0.2f, 0.25f, 0.0f, 0.75f, 0.8f, 1.0f, 0},       // head, 5 cm forward
    {0.0f, 1.6f, 0.0f, 0.15f, 0.1f, 0.15f, 0.0f, 0.75f, 0.75f, 0.8f, 0},      // neck
    {0.0f, 0.8f, 0.0f, 0.4f, 0.8f, 0.25f, 0.0f, 0.75f, 0.35f, 0.75f, 0},      // torso
    {-0.2f, 1.55f, 0.0f, 0.15f, 0.75f, 0.15f, 0.75f, 1.0f, 0.75f, 0.35f, 190},  // left arm, 10 deg out from hanging
    {0.2f, 1.55f, 0.0f, 0.15f, 0.75f, 0.15f, 0.75f, 1.0f, 0.75f, 0.35f, 0},   // right arm, waving
    {-0.11f, 0.0f, 0.0f, 0.18f, 0.8f, 0.25f, 0.0f, 0.75f, 0.0f, 0.35f, 0},    // left leg
    {0.11f, 0.0f, 0.0f, 0.18f, 0.8f, 0.25f, 0.0f, 0.75f, 0.0f, 0.35f, 0},     // right leg
};
static_assert(sizeof kPersonBoxes / sizeof kPersonBoxes[0] == 7);

}  // namespace

float OGL_person_wave(float phase) { return 45.0f + 30.0f * std::sin(8.0f * (mnw.totl_time + 2.0f * phase)); }

void OGL_person(float x, float y, float z, float psi, float phase) {
  LEAST_trace("OGL_person");  // the frame's order tests count the passengers
  tman.bind_ref(kPersonSlot, 0, 0);
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(psi, 0, -1, 0);
  for (int i = 0; i < (int)(sizeof kPersonBoxes / sizeof kPersonBoxes[0]); i++) {
    const PersonBox& b    = kPersonBoxes[i];
    const float      tilt = i == kRightArm ? OGL_person_wave(phase) : b.tilt;
    // Each box turns about z around its own base; OGL_cube itself turns only
    // about y.
    glPushMatrix();
    glTranslatef(b.x, b.y, b.z);
    if (tilt != 0) glRotatef(-tilt, 0, 0, 1);
    OGL_cube(0, 0, 0, b.w, b.h, b.d, b.s0, b.s1, b.t_base, b.t_top, 0);
    glPopMatrix();
  }
  glPopMatrix();
}
