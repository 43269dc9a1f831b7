// texman.h -- the texture manager: numbered texture slots and the images
// loaded into them.
// Runs: main thread. Placeholder: the global instance tman takes its place
// among the global instances; the manager itself fills the class.
#pragma once

class tman_class {};
