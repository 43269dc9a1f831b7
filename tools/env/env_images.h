// env_images.h -- the images and objects of the ENV tiles (env_images.cpp):
// land-use colour images with their border-mask atlases, and the sample
// package's custom terrain texture and objects. Build tools only.
#pragma once

#include <string>

// "<name>0_000.png" and "<name>0_000_C.png" of every entry of the land-use
// table into 'terrain_dir' (a system folder ending in '/'). False on a write
// error.
bool ENVI_write_land_use_images(const std::string& terrain_dir);
// "custom terrain textures/env_sample_town.png" and the three objects of
// "custom objects/" into the package folder 'pkg' (ending in '/').
bool ENVI_write_sample_package(const std::string& pkg);
