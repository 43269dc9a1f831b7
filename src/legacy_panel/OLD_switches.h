// OLD_switches.h -- the older panel generation's switches, knobs and push
// buttons, and its annunciator lights: each draws the image of its state
// over the panel image and acts on the mouse in the same call.
// Runs: main thread, inside the legacy panel pass, once per slot and frame,
// with mnw.win_x, mnw.win_y at the slot centre and the instrument context
// set. The state of every switch is the simulator state it stands for (stg,
// flt); timed actions are expiry times on mnw.totl_time.
#pragma once

// Command of the normal panel pass: test the mouse, act and draw.
constexpr int OLD_DASH_PANEL_PASS = -1;

// The switch of the current ins_type, instance 'instance' of its kind.
// 'command' OLD_DASH_PANEL_PASS for the panel pass; any other value is an
// instrument type that replaces ins_type and acts as if clicked, without
// drawing. Types: gear lights 82 and 84 (instance 0 to 9), magneto-starter
// knobs 87 and 88, toggles 90 to 95 (fuel pump, igniter, generator,
// inverter 0 or 1, engine control unit, idle speed), the ammeter/voltmeter
// selector 96 (engines 0 to 7), the bleed-air selector 395 and the
// pressurisation test 396. 83, 85, 86, 89 and 630 do nothing; so does an
// instance outside the array its type indexes.
void OLD_update_dashbool(int command, int instance);

// The annunciator light of the current ins_type (376 to 394) for engine
// 'engine' (the per-engine lights 387 to 394): lit by stg.ann_code, nothing
// without power on the slot's bus. Master caution (377) and master accept
// (379) are push buttons that clear their working flag. 376, 378, 380 and
// 382 draw nothing and take no click. Engine -1 is the press-to-test area,
// which the legacy panel pass never asks for.
void OLD_update_annunciator(int engine);
