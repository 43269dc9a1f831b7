// SIM_MAIN.h -- the program's entry, the start-up sequence and the main loop.
// Runs: main thread.
#pragma once

// The process entry: start-up, the main loop until g_done, shut-down.
// 'instance' is the program's handle (any non-null value); a non-null
// 'prev_instance' means another copy runs, and the call returns 0 at once.
// The command line is not read; 'show' is the window's first show mode.
// Always returns 0.
int WinMain(void* instance, void* prev_instance, const char* cmd_line, int show);

// The whole start-up: the shell, then the eight announced steps.
void init_sim();

// The main loop's once-a-second object packet to peer slot 20: "OBJN" (the
// demo object's path) and "OBJL" (placed at the user's aircraft), taking
// turns, "OBJN" first.
void SIM_send_object_packet();

// The object the main loop places at the user's aircraft.
constexpr const char* SIM_DEMO_OBJECT = "Custom Scenery:Tolvik Default Demo Area:custom objects:KSBD_example.obj";
