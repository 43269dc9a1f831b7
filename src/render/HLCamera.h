// HLCamera.h -- the camera and its view frustum, used for culling.
// Runs: main thread. Placeholder: the global instance xcam takes its place
// among the global instances; the rendering engine fills the class.
#pragma once

class xcam_class {};
