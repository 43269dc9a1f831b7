// temporary: instances move to hl_globals.cpp at merge
// The environment, navigation, logbook, text, network and scene records, so
// that their code and tests link before the one instance file holds them.

#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"

env_struct  env;
atm_struct  atm;
con_struct  con;
nav_struct  nav;
msc_struct  msc;
stl_struct  stl;
inet_struct net;
path_struct pat;
plug_struct plg;
scn_struct  scn;
atc_struct  atc;
fpl_struct  fpl;
