// hl_dataout.h -- the data groups sent out and written to the data file.
// Until they land the calls take their least form (hl_least_screens.cpp).
// Runs: main thread.
#pragma once

// Applies the data-output choices of screen 3.
void set_dataoutput_params();
