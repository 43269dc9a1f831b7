// hl_least_flightmodel.h -- flight-model services the frame calls before
// their own issue lands, in their least form.
// Runs: main thread.
#pragma once

// Moves the free-flying weapons of aircraft p by one frame. The least form
// moves nothing.
void integ_weapons(int p);
