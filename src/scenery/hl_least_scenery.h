// hl_least_scenery.h -- what the shell calls of the scenery region cycle, in
// its least form until the scenery loader lands.
// Runs: main thread.
#pragma once

// Called every frame with the user's position (degrees); moves or re-centres
// the loaded region when the aircraft nears its edge.
void check_for_shift(double lat, double lon);
