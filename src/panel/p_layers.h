// p_layers.h -- which overlay layers each instrument type's drawer reads by
// day (layer L is the file "<base image less .png>-<L+1>.png", L 0 to 3):
// the one list that the build's art check and the contact sheets read. A
// test draws every type through the panel pass, records the layers each
// drawer binds (every bind names its layer through ins_ref) and holds them
// to this list.
// Runs: any thread; constant data.
#pragma once

#include <string>

// Bit L set when the drawer of 'type' binds layer L (0 to 3); 0 for a type
// outside the catalogue or one whose drawer reads no layer.
unsigned panel_day_layers(int type);

// The day image of layer 'layer' of 'type' as the aircraft load names it
// under the image folder (':' between folders); empty outside the ranges.
std::string panel_day_layer_path(int type, int layer);
