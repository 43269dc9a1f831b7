// sys_input.h -- injected input, which the window layer drains each frame
// after the window system's own events.
// Runs: main thread.
// Injected events (tests, scripted runs) become the same window messages as
// real ones (sys_window.h), so the program takes the same path for both.
// Keys carry Windows virtual-key numbers, wheel steps are multiples of 120.
#pragma once

enum SysInputKind {
  SYS_IN_KEYDOWN,
  SYS_IN_KEYUP,
  SYS_IN_MOUSEMOVE,
  SYS_IN_BUTTONDOWN,
  SYS_IN_BUTTONUP,
  SYS_IN_WHEEL,
  SYS_IN_CLOSE,
  SYS_IN_EXPOSE,  // the window system asks for a repaint
};

struct SysInput {
  int kind   = SYS_IN_CLOSE;
  int vk     = 0;  // virtual-key number for the key kinds
  int x      = 0;  // window pixels, from the top left
  int y      = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  int wheel  = 0;  // +-120 a step
};

// Queues an event as if the window system had sent it. SYS_pump_messages
// turns it into the window message the real event would give, and updates
// the key state as the real event would. A button press or wheel turn at a
// position other than the pointer's comes after a move there.
void SYS_inject_input(const SysInput& in);
// Takes the oldest queued event; false when none is waiting.
bool SYS_next_input(SysInput* out);
