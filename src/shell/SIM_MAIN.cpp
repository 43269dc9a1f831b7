// SIM_MAIN.cpp -- the program's entry, the start-up sequence and the main
// loop with its once-a-second object packet.
// Runs: main thread, once. Reads net.use_ip, stg, flt[0]. Writes scn, atc,
// fpl, mnw (screen, date), ren.view_type_act.

#include "shell/SIM_MAIN.h"

#include "aircraft/INITPLN.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/load_close.h"
#include "core/mem_map.h"
#include "devices/HL_NET.h"
#include "models/SCN_START.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/3_init.h"
#include "render/clouds.h"
#include "render/hl_least_render.h"
#include "shell/EVENT.h"
#include "core/hl_alert.h"
#include "shell/hl_mnw.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "sim/init_flt.h"
#include "sim/logbook.h"

static constexpr int MAIN_MAP_SCREEN       = 18;

void SIM_send_object_packet() {
  static int toggle = 0;  // flips on every call: 1 sends the object, 0 its place
  toggle = !toggle;
  if (toggle) {
    objN_struct o = {};
    o.index       = 0;
    TEXT_copy(o.path, SIM_DEMO_OBJECT);
    NET_send("OBJN", &o, (int)sizeof o, NET_SLOT_OBJECTS);
  } else {
    objL_struct l    = {};
    l.index          = 0;
    l.lat_lon_ele[0] = flt[0].dob_lat;
    l.lat_lon_ele[1] = flt[0].dob_lon;
    l.lat_lon_ele[2] = flt[0].dob_ele;
    l.psi_the_phi[0] = flt[0].psi;
    l.psi_the_phi[1] = flt[0].the;
    l.psi_the_phi[2] = flt[0].phi;
    l.on_ground      = 0;
    l.smoke_size     = 0.0f;
    NET_send("OBJL", &l, (int)sizeof l, NET_SLOT_OBJECTS);
  }
}

void init_sim() {
  scn = {};
  atc = {};
  fpl = {};

  MACIBM_init();
  // From here the loads below grow the heap by some 200 MB; its pages are
  // faulted in on a thread of their own ahead of them (the region's load
  // stops it when it gives its passing buffers back). Not while the window,
  // the driver, the sound and the plug-ins start: their threads and
  // mappings come and go then.
  SYS_heap_fault_in_ahead(SYS_cpu_count());

  MACIBM_showinit("Will init gen.");
  init_gen();
  MACIBM_showinit("Will init graphics world.");
  init_world_rendering();
  MACIBM_showinit("Will build display lists.");
  build_DLs();
  // The date of the logbook entries, before the first flight start opens one.
  int year, month, day;
  SYS_local_date(&year, &month, &day);
  mnw.real_year  = year - 2000;
  mnw.real_month = month;
  mnw.real_day   = day;
  MACIBM_showinit("Will read logbook.");
  logbook_read();
  MACIBM_showinit("Will load your plane.");
  load_plane(0, 0);
  MACIBM_showinit("Will read nav data.");
  read_planet_nav();
  // The first region is loaded: its reads' buffers are freed, and their pages
  // go back before the first frame instead of staying resident all flight.
  SYS_release_free_heap();

  // Traffic in every slot the plug-ins leave to the simulator (asked anew
  // before each slot), then the network when any peer is in use.
  MACIBM_showinit("Will read other aircraft.");
  for (int i = 1; i < TolvPGetNumberPlanesToHandle(stg.num_acf, 1); i++) {
    get_random_plane(i);
    init_flt_p_other_ai(i);
  }
  for (int p = 0; p < NET_PEERS; p++)
    if (net.use_ip[p]) {
      NET_re_init();
      break;
    }

  MACIBM_showinit("Will init flight vars.");
  init_flt_0(608, stg.start_ramp ? 600 : 601);

  // A peer in the map slot (an instructor station) starts us on the map.
  if (net.use_ip[NET_SLOT_INSTRUCTED]) {
    mnw.top_win = MAIN_MAP_SCREEN;
    clou.cloud_update();
  }

}

int WinMain(void* instance, void* prev_instance, const char* cmd_line, int show) {
  active_inst      = instance;
  active_windstyle = show;
  if (prev_instance) return 0;

  // "-port N" receives the network on port N in place of 49000, so that two
  // copies run on one computer.
  if (const uint16_t port = NET_port_from_command_line(cmd_line)) NET_set_receive_port(port);

  // A run starts not done: the close that ended an earlier run in this
  // process (a test's, which starts the program again) is no close of this
  // one.
  g_done = 0;

  // From here a close is looked for while loading too (core/load_close.h):
  // it ends start-up, or a region load in flight, within a second.
  LOAD_watch_close(true);
  try {
    init_sim();
    // Flying, from the forward cockpit, unless start-up opened the map.
    if (mnw.top_win != MAIN_MAP_SCREEN) mnw.top_win = 0;
    ren.view_type_act = 1500;
    MACIBM_update_back_texes();

    // The frame in progress always completes: g_done is tested before each.
    while (!g_done) {
      if (mnw.puff1) SIM_send_object_packet();
      MACIBM_event_proc();
    }
    LOAD_watch_close(false);
    // A close of the window or a signal ends the run here as well as the
    // quit command: the flight in progress goes into the logbook.
    logbook_write_at_exit();
    MACIBM_finishup(1);
  } catch (const TolvLoadClosed&) {
    // A close during loading: the same shut-down as after the last frame,
    // which writes only the preference files already read (and the logbook
    // only once it has been read).
    LOAD_watch_close(false);
    logbook_write_at_exit();
    MACIBM_finishup(1);
  } catch (const TolvException& e) {
    e.ReportAndQuit();
  } catch (...) {
    xer << "catch anything else\n";
  }
  LOAD_watch_close(false);
  return 0;
}
