// puffs.h -- smoke and dust puffs.
// Runs: main thread. Placeholder: the global instance puff takes its place
// among the global instances; the rendering engine fills the class.
#pragma once

class puff_class {};
