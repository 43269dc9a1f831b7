// DO_ATC.h -- the simulated air traffic control. Until it lands the calls
// take their least form (hl_least_nav.cpp).
// Runs: main thread.
#pragma once

#include <string>

// With 1, carries out the selected entry of the open air-traffic-control menu.
void plot_atc_options(int pick);
// Starts a controller phrase with a call sign (ours 1: the user's).
void start_command_string(std::string* out, int ours);

// Answers one request command: composes the controller's reply and speaks
// it. The least form says nothing.
void controller_respond(std::string command);
// The flight-plan conversation (1: the pilot checks in). Least: nothing.
void handle_plan(int flag);
// The carrier's landing-signal officer, every 5 s. Least: nothing.
void LSO_respond();
