// Hl_JOY_local.h -- what the files of the controller module share.
// Runs: main thread.
#pragma once

// Each file's own state back to its start (tests).
void JOY_reset_command_state();
void JOY_reset_assign_state();

// The range a calibration reset leaves: the next value seen opens it.
constexpr float JOY_LO_RESET = 9.9e9f;
constexpr float JOY_HI_RESET = -9.9e9f;
