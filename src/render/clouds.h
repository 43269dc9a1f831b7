// clouds.h -- the cloud grid and its puffs.
// Runs: main thread. Placeholder: the global instance clou takes its place
// among the global instances; the rendering engine fills the class.
#pragma once

class clou_class {
public:
  // Rebuilds the clouds from the weather settings.
  void cloud_update();

  float cld_buc00_origin_x = 0.0f;  // m, local x of the cloud density grid's origin
  float cld_buc00_origin_z = 0.0f;  // m, local z of that origin
  float all_bucs_dx        = 0.0f;  // m, extent of the cloud field along x (0: no field)
  float all_bucs_dz        = 0.0f;  // m, extent along z
};
