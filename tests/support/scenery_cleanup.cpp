// Freeing the loaded region when a test executable ends.

#include "core/hl_types.h"
#include "scenery/io_scn.h"

// The last loaded region still holds its patches, display lists and placed
// objects: free them as a region reload would, so that the leak check at
// exit sees only what a test lost.
void test_free_scenery() {
  for (auto& column : xdeg)
    for (xdeg_struct& tile : column) clear_degree(&tile);
}
