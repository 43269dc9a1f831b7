// hl_xdl.cpp -- releasing vertex-buffer display lists and their groups.
// Runs: main thread only, when scenery tiles are cleared.

#include "shell/hl_xdl.h"

void xdl_destroy(xdl* list) {
  if (!list) return;
  xdl_group* group = list->group;
  if (group && --group->ref_count == 0) xdl_destroy_group(group);
  delete list;
}

// No list made here uploads to a buffer object (geo_vbo_id stays 0), so
// releasing a group makes no OpenGL call.
void xdl_destroy_group(xdl_group* group) {
  if (!group) return;
  delete group->geo_buffer;
  delete group->ind_buffer;
  delete group;
}
