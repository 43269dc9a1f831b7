// HL_NET.h -- the network layer: payload records of the global send buffers.
// Runs: main thread. Placeholder: the global buffers need their record
// types; the network protocol gives them their layouts.
#pragma once

struct data_struct {};  // one data-group record
struct papt_struct {};  // airport packet
struct vehN_struct {};  // aircraft name packet
struct veh1_struct {};  // aircraft state packet
struct vehA_struct {};  // all-aircraft state packet
struct stat_struct {};  // status packet
