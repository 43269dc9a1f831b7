// HL_NET.h -- the network layer: payload records of the global send buffers,
// and the two helpers of the decimal text rule, which the network, the serial
// devices and the mapped header checks share.
// Runs: main thread; the two helpers touch no global and are safe anywhere.
#pragma once

#include <string>

// Payload records; the network protocol gives them their layouts.
struct data_struct {};  // one data-group record
struct papt_struct {};  // airport packet
struct vehN_struct {};  // aircraft name packet
struct veh1_struct {};  // aircraft state packet
struct vehA_struct {};  // all-aircraft state packet
struct stat_struct {};  // status packet

// True when every character is a digit '0'-'9', '+' or '-' (signs in any
// place); true for the empty text.
bool str_is_int(const std::string& text);
// '0'-'9' give their value, '+' gives 1, '-' gives -1, anything else 0.
int chr_to_int(const char& c);
