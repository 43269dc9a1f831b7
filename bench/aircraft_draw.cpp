// aircraft_draw.cpp -- the cost of drawing one aircraft: the airliner of the
// assembled app folder drawn whole (mode 1: shadow, parts, gear, doors,
// lights) against the same vertices sent from one prebuilt vertex array in
// the same state, both ended with glFinish. The array holds every triangle
// the drawing makes, as OpenGL's feedback recorded them in window
// coordinates, drawn through a projection that puts them on the same pixels
// (PrebuiltArray); and, for comparison, only the model's surface strips in
// the aircraft's frame (SurfaceStrips). The drawing should cost at most
// twice PrebuiltArray.
// Run with SDL_VIDEODRIVER=offscreen; KAVREL_APP_DIR names the app folder
// (default: build/app beside this program's folder).

#include <benchmark/benchmark.h>

#include "app_copy.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/hl_inline.h"
#include "models/pln_build_geo.h"
#include "models/pln_movecons.h"
#include "models/pln_plot.h"
#include "render/zoom.h"
#include "scenery/io_locate.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "offscreen_gl.h"

namespace {

// The project's airliner below the app folder.
constexpr const char* kAirliner = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";

// One strip's vertices: position, normal, texture coordinates.
struct Vtx {
  float x, y, z, nx, ny, nz, s, t;
};
std::vector<Vtx>   g_verts;
std::vector<GLint> g_first;
std::vector<GLint> g_count;
std::vector<Vtx>   g_tris;  // every triangle of one drawing, window coordinates

void view();

// The triangles one drawing makes, from feedback (position, colour, texture
// coordinates a vertex: 3 + 4 + 4 floats), each polygon as a fan.
void record_triangles() {
  std::vector<GLfloat> buf(1 << 22);
  view();
  glFeedbackBuffer((GLsizei)buf.size(), GL_3D_COLOR_TEXTURE, buf.data());
  glRenderMode(GL_FEEDBACK);
  plot_plane_3D(0, 1);
  const int n = glRenderMode(GL_RENDER);
  auto      vtx = [&](int i) { return Vtx{buf[i], buf[i + 1], buf[i + 2], 0, 0, 1, buf[i + 7], buf[i + 8]}; };
  for (int i = 0; i < n;) {
    const int token = (int)buf[i++];
    if (token == GL_POLYGON_TOKEN) {
      const int k = (int)buf[i++];
      for (int j = 1; j + 1 < k; ++j) {
        g_tris.push_back(vtx(i));
        g_tris.push_back(vtx(i + 11 * j));
        g_tris.push_back(vtx(i + 11 * (j + 1)));
      }
      i += 11 * k;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 22;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      i += 11;
    } else {
      i++;  // a pass-through marker's value
    }
  }
}

// The airliner in slot 0, posed, with its images; the array of its strips.
bool set_up(benchmark::State& state) {
  static int ok = -1;
  if (ok < 0) {
    ok                    = 0;
    const std::string app = bench_app_folder();
    if (!std::filesystem::exists(app + kAirliner)) {
      state.SkipWithError("no airliner: set KAVREL_APP_DIR");
      return false;
    }
    if (!bench_offscreen_gl(state)) return false;
    set_resource_paths(app.c_str());
    afl_path         = app + "Airfoils/";
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    set_unit_factors();
    for (int p = 0; p < VEH_SLOTS; ++p) clear_acf(p);
    for (int p = 0; p < FLT_SLOT_COUNT; ++p) clear_flt(p);
    TEXT_copy(veh[0].path, app + kAirliner);
    TEXT_copy(veh[0].name, "United-Air.acf");
    if (IO_acf(0, 0, 0) != 1) {
      state.SkipWithError("the airliner does not load");
      return false;
    }
    acf_build_up(0);
    acf_initial_loading(0);
    load_plane_geo(1, 0, 0, 0);
    tman.load_texture(0, TEX_LOAD_TEXTURE, 322, TEX_FORMAT_RGBA | TEX_MIPMAP, "world:lites:lights.png");
    flt[0].gear_handle = 1;
    for (veh_gear_struct& g : veh[0].gear) g.dep_rat = 1;
    update_def_angles(0);
    flt[0].dob_y = 50, flt[0].cos_phi = flt[0].cos_the = 1;
    flt[0].nav_lite = flt[0].bea_lite = flt[0].lan_lite = 1;
    ren.current_alpha = 1, ren.view_type_act = 1519, ren.FOV = 45;
    zoom.Pact_zoom    = 1;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;

    // Every strip of every present wing and body as the drawing sends it.
    for (int en = 8; en < 85; ++en) {
      if (!(en < 56 ? has_this_wing(0, en) : has_this_body(0, en))) continue;
      const veh_part_struct& b = veh[0].part[(size_t)en];
      for (int s = 0; s + 1 < b.s_dim; s += en < 56 ? 2 : 1) {
        g_first.push_back((GLint)g_verts.size());
        for (int r = 0; r < b.r_dim; ++r)
          for (int k = 1; k >= 0; --k) {
            const float* g = b.geo_xyz[s + k][r];
            const float* n = b.nrm_xyz[s + k][r];
            const float* t = b.st[s + k][r];
            g_verts.push_back({g[0], g[1], g[2], n[0], n[1], n[2], t[0], t[1]});
          }
        g_count.push_back((GLint)g_verts.size() - g_first.back());
      }
    }
    record_triangles();
    ok = 1;
  }
  if (!ok) state.SkipWithError("set-up failed");
  return ok == 1;
}

void view() {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.4, 0.4, -0.4, 0.4, 1, 2000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(20, 1, 0, 0);
  glTranslatef(0, -80, -120);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PlotPlane3D(benchmark::State& state) {
  if (!set_up(state)) return;
  view();
  for (auto _ : state) {
    plot_plane_3D(0, 1);
    glFinish();
  }
  state.counters["vertices"] = (double)g_tris.size();
}
BENCHMARK(PlotPlane3D)->Unit(benchmark::kMicrosecond);

void PrebuiltArray(benchmark::State& state) {
  if (!set_up(state)) return;
  view();
  // Window coordinates straight onto the pixels: x, y as they are, depth 0..1.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 64, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vtx), &g_tris[0].x);
  glNormalPointer(GL_FLOAT, sizeof(Vtx), &g_tris[0].nx);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vtx), &g_tris[0].s);
  for (auto _ : state) {
    bind_plane_texes(0, 0, 0, 0);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)g_tris.size());
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  state.counters["vertices"] = (double)g_tris.size();
}
BENCHMARK(PrebuiltArray)->Unit(benchmark::kMicrosecond);

void SurfaceStrips(benchmark::State& state) {
  if (!set_up(state)) return;
  view();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vtx), &g_verts[0].x);
  glNormalPointer(GL_FLOAT, sizeof(Vtx), &g_verts[0].nx);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vtx), &g_verts[0].s);
  for (auto _ : state) {
    bind_plane_texes(0, 0, 0, 0);
    glPushMatrix();
    glTranslatef(0, 50, 0);
    for (size_t i = 0; i < g_first.size(); ++i) glDrawArrays(GL_TRIANGLE_STRIP, g_first[i], g_count[i]);
    glPopMatrix();
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  state.counters["vertices"] = (double)g_verts.size();
}
BENCHMARK(SurfaceStrips)->Unit(benchmark::kMicrosecond);

}  // namespace
