// texman.h -- the texture manager: numbered texture slots and the images
// loaded into them.
// Runs: main thread. Placeholder: the global instance tman takes its place
// among the global instances; the manager itself fills the class.
#pragma once

#include <cstdint>
#include <string>

class tman_class {
public:
  // Turns the image 'name' (relative to the bitmaps folder unless it begins
  // with the program's folder) into the texture of 'slot'; the decoded image
  // stays in scratch_array. A missing image is fatal with 'complain' 1, else
  // the call returns 0 and changes nothing.
  int32_t load_texture(int32_t complain, int32_t load_type, int32_t slot, int32_t filter, const std::string& name);
};
