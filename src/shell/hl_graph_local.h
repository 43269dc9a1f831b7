// hl_graph_local.h -- what the files of the OpenGL family share among
// themselves (HL_GRAPH_draw.cpp, HL_GRAPH_text.cpp, HL_GRAPH_shot.cpp).
// Runs: main thread, context current.
#pragma once

// Called by OGL_sbuf just before the swap: reads the frame into
// scratch_array when a screenshot or a print asked for it this frame.
// True when there is work for graph_finish_pending after the swap.
bool graph_capture_pending();
// After the swap: writes the screenshot file and runs the print job of the
// frame just captured (alerts, which run frames of their own, may follow).
void graph_finish_pending();
