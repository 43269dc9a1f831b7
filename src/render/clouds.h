// clouds.h -- the cloud grid and its puffs.
// Runs: main thread. Placeholder: the global instance clou takes its place
// among the global instances; the rendering engine fills the class.
#pragma once

class clou_class {};
