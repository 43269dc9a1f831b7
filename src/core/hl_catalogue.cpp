// hl_catalogue.cpp -- the instrument catalogue: image path, help text and
// power flag of every instrument type 0 to 688.
// Runs: read-only data; copied into ins_path, ins_descrip and ins_powr by
// the global construction (hl_globals.cpp) before the entry point.
//
// Type numbers are stored in aircraft files and never change meaning: a new
// kind of instrument only ever takes the next free number. Style variants of
// one instrument (image names ending _GA, _BC, _HM) share their help text;
// console backgrounds and handle ends have none.

#include "core/hl_catalogue.h"

#include <iterator>

// clang-format off
constinit const ins_catalogue_row ins_catalogue_rows[INS_TYPE_COUNT] = {
    /*   0 */ {"cockpit:supplement:tailnum.png", 0,
               "Tail number placard. This is the plane's registration number. Use this to identify "
               "yourself when you're talking to air traffic control."},
    /*   1 */ {"cockpit:buttons:lights:but_nav_light.png", 0,
               "Nav lights. This switch turns on the plane's standard navigation lights. These are "
               "colored lights that show the plane's position at a glance. They should be on at all "
               "times at night, unless you're flying over hostile territory."},
    /*   2 */ {"cockpit:buttons:lights:but_beacon.png", 0,
               "Beacon. This switch turns on the flashing red beacon. Turn it on before you start the "
               "engines to warn people on the ground, and leave it on while the engines run."},
    /*   3 */ {"cockpit:buttons:lights:but_strobe_light.png", 0,
               "Strobe lights. This switch turns on the bright white strobes that make you visible to "
               "other traffic. Turn them on when you enter the runway; turn them off in cloud if the "
               "flashes bother you."},
    /*   4 */ {"cockpit:buttons:lights:but_taxi_light.png", 0,
               "Taxi light. This switch turns on the light that lights up the taxiway ahead of you. Use "
               "it on the ground at night."},
    /*   5 */ {"cockpit:buttons:lights:but_land_light.png", 0,
               "Landing lights. This switch turns on the landing lights. Use them for take-off and "
               "landing, and below ten thousand feet to be seen by other traffic."},
    /*   6 */ {"cockpit:buttons:but_autobrake.png", 0,
               "Autobrake. This selector sets how hard the brakes are applied by themselves after "
               "touchdown, or for a rejected take-off. Higher settings stop you in less distance."},
    /*   7 */ {"cockpit:buttons:but_autofeather.png", 0,
               "Auto-feather. This switch arms the system that feathers the propeller of an engine that "
               "fails on take-off, cutting its drag so you can keep flying on the other engines."},
    /*   8 */ {"cockpit:autopilot:but_autopilot_test_HM.png", 0,
               "Autopilot test. Press this button to test the autopilot before flight. The annunciators "
               "light and the autopilot checks its servos."},
    /*   9 */ {"cockpit:autopilot:but_autopilot_test_BC.png", 0,
               "Autopilot test. Press this button to test the autopilot before flight. The annunciators "
               "light and the autopilot checks its servos."},
    /*  10 */ {"cockpit:autopilot:but_autopilot_test_GA.png", 0,
               "Autopilot test. Press this button to test the autopilot before flight. The annunciators "
               "light and the autopilot checks its servos."},
    /*  11 */ {"cockpit:buttons:engine:but_prerotate.png", 0,
               "Rotor pre-rotator. Hold this button to spin up the rotor of a gyrocopter before the "
               "take-off run, so it takes less runway to get airborne."},
    /*  12 */ {"cockpit:buttons:engine:but_prerotatelevel.png", 0,
               "Pre-rotation level. This selector sets how fast the pre-rotator spins the rotor before "
               "take-off."},
    /*  13 */ {"cockpit:buttons:landing gear:but_gear_handle_GA.png", 0,
               "Landing gear. This lever raises and lowers your landing gear. The end is shaped like a "
               "wheel so you can't confuse it with something else."},
    /*  14 */ {"cockpit:buttons:landing gear:but_gear_handle_BC.png", 0,
               "Landing gear. This lever raises and lowers your landing gear. The end is shaped like a "
               "wheel so you can't confuse it with something else."},
    /*  15 */ {"cockpit:buttons:landing gear:but_gear_handle_HM.png", 0,
               "Landing gear. This lever raises and lowers your landing gear. The end is shaped like a "
               "wheel so you can't confuse it with something else."},
    /*  16 */ {"cockpit:buttons:fuel:but_fuel_01.png", 0,
               "Fuel selector. This selector picks the tank the engines draw fuel from: none, or one of "
               "two tanks. Switch tanks now and then to keep the plane balanced."},
    /*  17 */ {"cockpit:buttons:fuel:but_fuel_012.png", 0,
               "Fuel selector. This selector picks the tank the engines draw fuel from: none, or one of "
               "three tanks."},
    /*  18 */ {"cockpit:buttons:fuel:but_fuel_012_all.png", 0,
               "Fuel selector. This selector picks the tank the engines draw fuel from: none, one of "
               "three tanks, or all of them at once."},
    /*  19 */ {"cockpit:buttons:fuel:but_fuel_0123.png", 0,
               "Fuel selector. This selector picks the tank the engines draw fuel from: none, or one of "
               "four tanks."},
    /*  20 */ {"cockpit:buttons:fuel:but_fuel_0123_all.png", 0,
               "Fuel selector. This selector picks the tank the engines draw fuel from: none, one of "
               "four tanks, or all of them at once."},
    /*  21 */ {"cockpit:buttons:fuel:but_fueldump.png", 0,
               "Fuel dump. This switch dumps fuel overboard to bring the plane down to its landing "
               "weight quickly."},
    /*  22 */ {"cockpit:buttons:fuel:but_fuel_xfr_to_0123.png", 0,
               "Fuel transfer target. This selector picks the tank that transferred fuel goes to. Use it"
               " with the transfer source to keep the plane balanced."},
    /*  23 */ {"cockpit:standard six:HSIs:but_hsi_12.png", 0,
               "HSI source. This switch selects whether the HSI shows NAV 1 or NAV 2."},
    /*  24 */ {"cockpit:standard six:HSIs:but_hsi_12GPS.png", 0,
               "HSI source. This switch selects whether the HSI shows NAV 1, NAV 2 or the GPS."},
    /*  25 */ {"cockpit:nav displays:RMIs:but_rmi_sel_12.png", 0,
               "RMI source. This switch selects which NAV receiver the RMI needle points to."},
    /*  26 */ {"cockpit:nav displays:RMIs:but_rmi_sel_12GPS.png", 0,
               "RMI source. This switch selects whether the RMI needle points to NAV 1, NAV 2 or the "
               "GPS."},
    /*  27 */ {"cockpit:EFIS:but_map_zoom.png", 0,
               "Map range. This knob sets the range of the EFIS map. Zoom in for the approach, out for "
               "the big picture."},
    /*  28 */ {"cockpit:EFIS:but_map_mode.png", 0,
               "Map mode. This knob selects the mode of the EFIS map display."},
    /*  29 */ {"cockpit:EFIS:but_map_mode_HSI.png", 0,
               "Map mode. This knob selects how the EFIS map is drawn: as an HSI, as an arc of the "
               "heading ahead, or as a map."},
    /*  30 */ {"cockpit:buttons:but_rud_trim_reset.png", 0,
               "Rudder trim reset. Press this button to center the rudder trim."},
    /*  31 */ {"cockpit:buttons:but_ail_trim_reset.png", 0,
               "Aileron trim reset. Press this button to center the aileron trim."},
    /*  32 */ {"cockpit:EFIS:but_disp_VORADF1.png", 0,
               "Display VOR 1 or ADF 1. This switch selects whether the first bearing pointer on the "
               "EFIS shows the VOR or the ADF station."},
    /*  33 */ {"cockpit:EFIS:but_disp_VORADF2.png", 0,
               "Display VOR 2 or ADF 2. This switch selects whether the second bearing pointer on the "
               "EFIS shows the VOR or the ADF station."},
    /*  34 */ {"cockpit:buttons:but_flitedir_modeSC.png", 0,
               "Flight director, single cue. This switch shows the flight director as one wedge-shaped "
               "command bar. Fly the little airplane into the wedge to follow the director."},
    /*  35 */ {"cockpit:buttons:but_flitedir_modeDC.png", 0,
               "Flight director, double cue. This switch shows the flight director as two crossed "
               "command bars, one for pitch and one for roll. Keep them centered to follow the director."},
    /*  36 */ {"cockpit:de-ice:all_systems.png", 0,
               "Anti-ice, all systems. This switch turns on every anti-ice and de-ice system at once. "
               "Use it as soon as you fly into icing conditions."},
    /*  37 */ {"cockpit:de-ice:inlet_heat.png", 0,
               "Inlet heat. This switch heats the engine inlets to keep ice from forming and being "
               "swallowed by the engine."},
    /*  38 */ {"cockpit:de-ice:prop_heat.png", 0,
               "Propeller heat. This switch heats the propeller blades so ice can't build up on them and"
               " rob you of thrust."},
    /*  39 */ {"cockpit:de-ice:windshield_heat.png", 0,
               "Windshield heat. This switch heats the windshield so it stays clear of ice."},
    /*  40 */ {"cockpit:de-ice:pitot_heat.png", 0,
               "Pitot heat. This switch heats the pitot tube. If the tube ices up your airspeed "
               "indicator stops working, so turn it on whenever you fly in visible moisture below "
               "freezing."},
    /*  41 */ {"cockpit:de-ice:surface_bleed_air.png", 0,
               "Surface heat. This switch sends hot engine air through the wing and tail leading edges "
               "to keep ice off them."},
    /*  42 */ {"cockpit:de-ice:surface_pneumatic.png", 0,
               "De-ice boots. This switch inflates the rubber boots on the leading edges to crack off "
               "the ice that has built up. Let a little ice form before you use them."},
    /*  43 */ {"cockpit:de-ice:inertial_separator.png", 0,
               "Inertial separator. This switch turns the air into the engine sharply so that ice and "
               "water carry straight past the inlet. Use it in icing and heavy rain."},
    /*  44 */ {"cockpit:de-ice:auto_ignition.png", 0,
               "Auto-ignition. This switch arms the system that lights the igniters by itself when the "
               "engine threatens to flame out."},
    /*  45 */ {"cockpit:weapons:all.png", 0,
               "Weapons master enable. This is your master weapons switch. It's considered good practice"
               " to keep your weapons disabled while you're in friendly territory to avoid accidents."},
    /*  46 */ {"cockpit:weapons:gun_roc.png", 0,
               "Weapon selector. This selector arms guns or rockets. Only the armed weapons fire when "
               "you press the trigger."},
    /*  47 */ {"cockpit:weapons:gun_mis.png", 0,
               "Weapon selector. This selector arms guns or missiles. Only the armed weapons fire when "
               "you press the trigger."},
    /*  48 */ {"cockpit:weapons:gun_bom.png", 0,
               "Weapon selector. This selector arms guns or bombs. Only the armed weapons fire when you "
               "press the trigger."},
    /*  49 */ {"cockpit:weapons:roc_mis.png", 0,
               "Weapon selector. This selector arms rockets or missiles. Only the armed weapons fire "
               "when you press the trigger."},
    /*  50 */ {"cockpit:weapons:roc_bom.png", 0,
               "Weapon selector. This selector arms rockets or bombs. Only the armed weapons fire when "
               "you press the trigger."},
    /*  51 */ {"cockpit:weapons:mis_bom.png", 0,
               "Weapon selector. This selector arms missiles or bombs. Only the armed weapons fire when "
               "you press the trigger."},
    /*  52 */ {"cockpit:weapons:gun_roc_mis.png", 0,
               "Weapon selector. This selector arms guns, rockets or missiles. Only the armed weapons "
               "fire when you press the trigger."},
    /*  53 */ {"cockpit:weapons:gun_roc_bom.png", 0,
               "Weapon selector. This selector arms guns, rockets or bombs. Only the armed weapons fire "
               "when you press the trigger."},
    /*  54 */ {"cockpit:weapons:gun_mis_bom.png", 0,
               "Weapon selector. This selector arms guns, missiles or bombs. Only the armed weapons fire"
               " when you press the trigger."},
    /*  55 */ {"cockpit:weapons:roc_mis_bom.png", 0,
               "Weapon selector. This selector arms rockets, missiles or bombs. Only the armed weapons "
               "fire when you press the trigger."},
    /*  56 */ {"cockpit:weapons:any.png", 0,
               "Weapon selector. This selector arms any one kind of weapon the plane carries. Only the "
               "armed weapons fire when you press the trigger."},
    /*  57 */ {"cockpit:weapons:console.png", 0,
               ""},
    /*  58 */ {"cockpit:weapons:fire_mode.png", 0,
               "Fire mode. This selector chooses whether the weapons fire singly, in pairs or all "
               "together."},
    /*  59 */ {"cockpit:weapons:fire_rate.png", 0,
               "Fire rate. This selector sets how fast the weapons fire one after another."},
    /*  60 */ {"cockpit:buttons:but_HUD_power.png", 0,
               "HUD power. This switch turns the heads-up display on and off."},
    /*  61 */ {"cockpit:buttons:but_yawdamp.png", 0,
               "Yaw damper. This switch turns on the yaw damper, which damps out the plane's tendency to"
               " wag its tail (Dutch roll). Most swept-wing jets fly it on at all times."},
    /*  62 */ {"cockpit:buttons:but_arrest.png", 0,
               "Arresting hook. This switch lowers the tail hook that catches the arresting wire when "
               "you land on an aircraft carrier."},
    /*  63 */ {"cockpit:buttons:but_jettison.png", 0,
               "Jettison. Press this button to drop the external load you are carrying. Use it in an "
               "emergency to lighten the plane."},
    /*  64 */ {"cockpit:buttons:but_chute.png", 0,
               "Drag chute. This switch deploys the drag parachute after touchdown to shorten your "
               "landing roll. Release it before you turn off the runway."},
    /*  65 */ {"cockpit:buttons:but_JATO.png", 0,
               "JATO. This switch fires the take-off rockets for extra thrust on a short or heavy "
               "take-off. Once lit they burn until they run out."},
    /*  66 */ {"cockpit:buttons:but_brakes.png", 0,
               "Brakes. This switch sets the parking brake. Set it before you leave the plane or run up "
               "the engines; release it before you taxi."},
    /*  67 */ {"cockpit:buttons:but_avionics.png", 0,
               "Avionics master. This switch powers the radios and navigation equipment. Turn it off "
               "while you start the engines to protect the avionics from voltage spikes."},
    /*  68 */ {"cockpit:buttons:but_battery.png", 0,
               "Battery master. This switch connects the battery to the electrical system. Nothing "
               "electrical works without it until the generators come on line."},
    /*  69 */ {"cockpit:buttons:but_artstab.png", 0,
               "Artificial stability. This switch turns on the stability augmentation that helps the "
               "plane hold its attitude. Some unstable designs are very hard to fly without it."},
    /*  70 */ {"cockpit:buttons:but_water_scoop.png", 0,
               "Water scoop. This switch lowers the scoop that fills the water tank as you skim the "
               "surface of a lake. Raise it once the tank is full."},
    /*  71 */ {"cockpit:buttons:but_drop_tank.png", 0,
               "Drop tanks. Press this button to drop the external fuel tanks, reducing drag once they "
               "are empty or when you need to maneuver."},
    /*  72 */ {"cockpit:buttons:but_puffer.png", 0,
               "Reaction controls. This switch turns on the small jets that control the plane's attitude"
               " where the air is too thin for the control surfaces, or at very low speed."},
    /*  73 */ {"cockpit:buttons:but_beacon_mute.png", 0,
               "Marker beacon mute. Press this button to silence the marker beacon tones during an "
               "approach."},
    /*  74 */ {"cockpit:buttons:engine:but_propsync.png", 0,
               "Propeller sync. This switch turns on the system that keeps all propellers turning at the"
               " same speed, which cuts the annoying beat of unsynchronized engines."},
    /*  75 */ {"cockpit:buttons:engine:but_overspeed_test.png", 0,
               "Overspeed test. Hold this button to test the propeller overspeed governor on the ground."},
    /*  76 */ {"cockpit:buttons:engine:but_clutch.png", 0,
               "Rotor clutch. This switch engages the clutch that connects the engine to the rotor. "
               "Engage it slowly with the engine at idle."},
    /*  77 */ {"cockpit:supplement:but_totalenergy_audio.png", 0,
               "Variometer audio. This switch turns the total-energy variometer's tone on and off. "
               "Glider pilots fly by ear: a rising tone means rising air."},
    /*  78 */ {"cockpit:autopilot:autopilot select:but_knots_mach.png", 0,
               "Knots or Mach. This button switches the autopilot's speed setting between knots and Mach"
               " number. Jets climb at a set airspeed and switch to Mach up high."},
    /*  79 */ {"cockpit:standard six:HSIs:but_HSI_rose_arc.png", 0,
               "HSI mode. This switch changes the HSI between the full compass rose and an expanded arc "
               "of the heading ahead."},
    /*  80 */ {"cockpit:buttons:landing gear:but_gear_mute.png", 0,
               "Gear warning mute. Press this button to silence the gear warning horn."},
    /*  81 */ {"cockpit:buttons:engine:but_clutch_transit.png", 0,
               "Clutch in transit. This light is on while the rotor clutch is engaging or disengaging."},
    /*  82 */ {"cockpit:buttons:landing gear:but_gear_light_GA.png", 1,
               "Gear lights. These lights show the position of each landing gear: green when it is down "
               "and locked, red while it is moving, dark when it is up."},
    /*  83 */ {"cockpit:buttons:landing gear:but_gear_light_BC.png", 1,
               "Gear lights. These lights show the position of each landing gear: green when it is down "
               "and locked, red while it is moving, dark when it is up."},
    /*  84 */ {"cockpit:buttons:landing gear:but_gear_light_HM.png", 1,
               "Gear lights. These lights show the position of each landing gear: green when it is down "
               "and locked, red while it is moving, dark when it is up."},
    /*  85 */ {"cockpit:buttons:landing gear:but_gear_light_up.png", 1,
               "Gear up light. This light comes on when the landing gear is up and locked."},
    /*  86 */ {"cockpit:buttons:landing gear:but_gear_light_dn.png", 1,
               "Gear down light. This light comes on when the landing gear is down and locked. Check it "
               "on every approach."},
    /*  87 */ {"cockpit:buttons:starter:but_starter_GA.png", 0,
               "Engine start. This is like the ignition switch on a car, only there are multiple "
               "positions to use either magneto or both. Turn it all the way clockwise to engage the "
               "starter. Once the engine is running, back off to the single magneto positions to test "
               "the magnetos."},
    /*  88 */ {"cockpit:buttons:starter:but_starter_BC.png", 0,
               "Engine start. This is like the ignition switch on a car, only there are multiple "
               "positions to use either magneto or both. Turn it all the way clockwise to engage the "
               "starter. Once the engine is running, back off to the single magneto positions to test "
               "the magnetos."},
    /*  89 */ {"cockpit:buttons:starter:but_starter_HM.png", 0,
               "Engine start. This is like the ignition switch on a car, only there are multiple "
               "positions to use either magneto or both. Turn it all the way clockwise to engage the "
               "starter. Once the engine is running, back off to the single magneto positions to test "
               "the magnetos."},
    /*  90 */ {"cockpit:buttons:fuel:but_fuelpump.png", 0,
               "Fuel pump. This switch turns on the electric fuel pump. Use it for the start, for "
               "take-off and landing, and whenever the engine-driven pump fails."},
    /*  91 */ {"cockpit:buttons:engine:but_igniter.png", 0,
               "Igniters. This switch turns on the igniters of the engine. Use them for the start, and "
               "in heavy rain or icing to keep a turbine from flaming out."},
    /*  92 */ {"cockpit:buttons:engine:but_generator.png", 0,
               "Generator. This switch connects the engine's generator to the electrical system. Without"
               " it the battery carries the whole electrical load until it runs flat."},
    /*  93 */ {"cockpit:buttons:but_inverter.png", 0,
               "Inverter. This switch selects the inverter that turns the plane's direct current into "
               "the alternating current some instruments need."},
    /*  94 */ {"cockpit:buttons:engine:but_FADEC.png", 0,
               "FADEC. This switch turns the engine's digital control unit on and off. With it off you "
               "must manage the engine's power limits yourself."},
    /*  95 */ {"cockpit:buttons:engine:but_idle.png", 0,
               "Idle speed. This switch selects between low and high idle for the engine."},
    /*  96 */ {"cockpit:buttons:engine:but_ammeter_volt.png", 0,
               "Ammeter and voltmeter. Press this button to show the engine's electrical current and "
               "voltage on the read-out for a moment."},
    /*  97 */ {"cockpit:rheostats:rhe_HUD_brt_GA.png", 0,
               "HUD brightness. Turn this knob to make the heads-up display brighter or dimmer, so it "
               "stands out against the sky without blinding you at night."},
    /*  98 */ {"cockpit:rheostats:rhe_HUD_brt_BC.png", 0,
               "HUD brightness. Turn this knob to make the heads-up display brighter or dimmer, so it "
               "stands out against the sky without blinding you at night."},
    /*  99 */ {"cockpit:rheostats:rhe_HUD_brt_HM.png", 0,
               "HUD brightness. Turn this knob to make the heads-up display brighter or dimmer, so it "
               "stands out against the sky without blinding you at night."},
    /* 100 */ {"cockpit:rheostats:rhe_flood_brt_GA.png", 0,
               "Flood light brightness. Turn this knob to set the brightness of the flood lights over "
               "the panel at night."},
    /* 101 */ {"cockpit:rheostats:rhe_flood_brt_BC.png", 0,
               "Flood light brightness. Turn this knob to set the brightness of the flood lights over "
               "the panel at night."},
    /* 102 */ {"cockpit:rheostats:rhe_flood_brt_HM.png", 0,
               "Flood light brightness. Turn this knob to set the brightness of the flood lights over "
               "the panel at night."},
    /* 103 */ {"cockpit:rheostats:rhe_instrument_brt_GA.png", 0,
               "Instrument brightness. Turn this knob to set the brightness of the instrument lighting "
               "at night."},
    /* 104 */ {"cockpit:rheostats:rhe_instrument_brt_BC.png", 0,
               "Instrument brightness. Turn this knob to set the brightness of the instrument lighting "
               "at night."},
    /* 105 */ {"cockpit:rheostats:rhe_instrument_brt_HM.png", 0,
               "Instrument brightness. Turn this knob to set the brightness of the instrument lighting "
               "at night."},
    /* 106 */ {"cockpit:rheostats:rhe_OBS_1_GA.png", 0,
               "Course select, NAV 1. Turn this knob to set the course on the NAV 1 display. The needle "
               "centers when you are on that radial."},
    /* 107 */ {"cockpit:rheostats:rhe_OBS_1_BC.png", 0,
               "Course select, NAV 1. Turn this knob to set the course on the NAV 1 display. The needle "
               "centers when you are on that radial."},
    /* 108 */ {"cockpit:rheostats:rhe_OBS_1_HM.png", 0,
               "Course select, NAV 1. Turn this knob to set the course on the NAV 1 display. The needle "
               "centers when you are on that radial."},
    /* 109 */ {"cockpit:rheostats:rhe_OBS_2_GA.png", 0,
               "Course select, NAV 2. Turn this knob to set the course on the NAV 2 display. The needle "
               "centers when you are on that radial."},
    /* 110 */ {"cockpit:rheostats:rhe_OBS_2_BC.png", 0,
               "Course select, NAV 2. Turn this knob to set the course on the NAV 2 display. The needle "
               "centers when you are on that radial."},
    /* 111 */ {"cockpit:rheostats:rhe_OBS_2_HM.png", 0,
               "Course select, NAV 2. Turn this knob to set the course on the NAV 2 display. The needle "
               "centers when you are on that radial."},
    /* 112 */ {"cockpit:rheostats:rhe_OBS_any_GA.png", 0,
               "Course select. Turn this knob to set the course on the navigation display that the HSI "
               "source selects."},
    /* 113 */ {"cockpit:rheostats:rhe_OBS_any_BC.png", 0,
               "Course select. Turn this knob to set the course on the navigation display that the HSI "
               "source selects."},
    /* 114 */ {"cockpit:rheostats:rhe_OBS_any_HM.png", 0,
               "Course select. Turn this knob to set the course on the navigation display that the HSI "
               "source selects."},
    /* 115 */ {"cockpit:nav displays:ADFs:rhe_ADF_1_GA.png", 0,
               "ADF 1 card. Turn this knob to rotate the compass card of the ADF 1 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 116 */ {"cockpit:nav displays:ADFs:rhe_ADF_1_BC.png", 0,
               "ADF 1 card. Turn this knob to rotate the compass card of the ADF 1 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 117 */ {"cockpit:nav displays:ADFs:rhe_ADF_1_HM.png", 0,
               "ADF 1 card. Turn this knob to rotate the compass card of the ADF 1 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 118 */ {"cockpit:nav displays:ADFs:rhe_ADF_2_GA.png", 0,
               "ADF 2 card. Turn this knob to rotate the compass card of the ADF 2 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 119 */ {"cockpit:nav displays:ADFs:rhe_ADF_2_BC.png", 0,
               "ADF 2 card. Turn this knob to rotate the compass card of the ADF 2 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 120 */ {"cockpit:nav displays:ADFs:rhe_ADF_2_HM.png", 0,
               "ADF 2 card. Turn this knob to rotate the compass card of the ADF 2 display, usually to "
               "your current heading so the needle reads the bearing to the station."},
    /* 121 */ {"cockpit:rheostats:rhe_baro_GA.png", 0,
               "Altimeter setting. Turn this knob to set the barometric pressure on the altimeter. Set "
               "the local pressure near the ground and the standard setting above the transition "
               "altitude."},
    /* 122 */ {"cockpit:rheostats:rhe_baro_BC.png", 0,
               "Altimeter setting. Turn this knob to set the barometric pressure on the altimeter. Set "
               "the local pressure near the ground and the standard setting above the transition "
               "altitude."},
    /* 123 */ {"cockpit:rheostats:rhe_baro_HM.png", 0,
               "Altimeter setting. Turn this knob to set the barometric pressure on the altimeter. Set "
               "the local pressure near the ground and the standard setting above the transition "
               "altitude."},
    /* 124 */ {"cockpit:standard six:altimeters:radioalt_sel_GA.png", 0,
               "Decision height. Turn this knob to set the height at which the radio altimeter warns you"
               " on an approach. At that height you must see the runway or go around."},
    /* 125 */ {"cockpit:standard six:altimeters:radioalt_sel_BC.png", 0,
               "Decision height. Turn this knob to set the height at which the radio altimeter warns you"
               " on an approach. At that height you must see the runway or go around."},
    /* 126 */ {"cockpit:standard six:altimeters:radioalt_sel_HM.png", 0,
               "Decision height. Turn this knob to set the height at which the radio altimeter warns you"
               " on an approach. At that height you must see the runway or go around."},
    /* 127 */ {"cockpit:standard six:artificial horizons:rhe_horizon_Knob.png", 0,
               "Horizon adjust. Turn this knob to move the little airplane of the attitude indicator up "
               "or down so it sits on the horizon in level flight."},
    /* 128 */ {"cockpit:standard six:artificial horizons:rhe_horizon_Knob_small.png", 0,
               "Horizon adjust. Turn this knob to move the little airplane of the attitude indicator up "
               "or down so it sits on the horizon in level flight."},
    /* 129 */ {"cockpit:standard six:DGs:Rhe_DG_HDG.png", 0,
               "Heading bug and gyro adjust. Turn these knobs to set the heading bug and to align the "
               "directional gyro with the compass. The gyro drifts, so check it every fifteen minutes."},
    /* 130 */ {"cockpit:standard six:DGs:Rhe_DG_SYN.png", 0,
               "Gyro adjust. Turn this knob to align the directional gyro with the magnetic compass. The"
               " gyro drifts, so check it every fifteen minutes."},
    /* 131 */ {"cockpit:handles:end_left.png", 0,
               ""},
    /* 132 */ {"cockpit:handles:end_rigt.png", 0,
               ""},
    /* 133 */ {"cockpit:handles:han_thro_vernier.png", 0,
               "Throttle. Push it forward for more power, pull it back for less. Move it smoothly: "
               "sudden movements can hurt the engine."},
    /* 134 */ {"cockpit:handles:han_thro_linear.png", 0,
               "Throttle. Push it forward for more power, pull it back for less. Move it smoothly: "
               "sudden movements can hurt the engine."},
    /* 135 */ {"cockpit:handles:han_prop_vernier.png", 0,
               "Propeller lever. This lever sets the speed the propeller governor holds. Push it forward"
               " for take-off and climb, pull it back to cruise quietly and efficiently."},
    /* 136 */ {"cockpit:handles:han_prop_linear.png", 0,
               "Propeller lever. This lever sets the speed the propeller governor holds. Push it forward"
               " for take-off and climb, pull it back to cruise quietly and efficiently."},
    /* 137 */ {"cockpit:handles:han_mixture_vernier.png", 0,
               "Mixture. This lever sets the ratio of fuel to air. Full rich for take-off; lean it as "
               "you climb, since the air gets thinner. Pull it all the way back to shut the engine down."},
    /* 138 */ {"cockpit:handles:han_mixture_linear.png", 0,
               "Mixture. This lever sets the ratio of fuel to air. Full rich for take-off; lean it as "
               "you climb, since the air gets thinner. Pull it all the way back to shut the engine down."},
    /* 139 */ {"cockpit:handles:han_cheat_vernier.png", 0,
               "Carburetor heat. This lever sends warm air into the carburetor to melt carburetor ice. "
               "Use it when the engine runs rough or loses power in moist air, and before you reduce "
               "power for the descent."},
    /* 140 */ {"cockpit:handles:han_cheat_linear.png", 0,
               "Carburetor heat. This lever sends warm air into the carburetor to melt carburetor ice. "
               "Use it when the engine runs rough or loses power in moist air, and before you reduce "
               "power for the descent."},
    /* 141 */ {"cockpit:handles:han_cowlflaps.png", 0,
               "Cowl flaps. This lever opens the cowl flaps to let more cooling air through the engine. "
               "Open them on the ground and in the climb, close them in cruise."},
    /* 142 */ {"cockpit:handles:han_sbrake1.png", 0,
               "Speed brakes. This lever raises the speed brakes to add drag, so you can slow down or "
               "descend steeply without gaining speed."},
    /* 143 */ {"cockpit:handles:han_sbrake2.png", 0,
               "Speed brakes. This lever raises the speed brakes to add drag, so you can slow down or "
               "descend steeply without gaining speed."},
    /* 144 */ {"cockpit:handles:han_collective.png", 0,
               "Collective. Raise this lever to increase the pitch of all the rotor blades together and "
               "climb; lower it to descend. Add throttle as you raise it to keep the rotor speed up."},
    /* 145 */ {"cockpit:handles:han_vect.png", 0,
               "Thrust vector. This lever turns the engines' thrust from horizontal to vertical, for "
               "take-off and landing like a helicopter and flying like a plane."},
    /* 146 */ {"cockpit:handles:han_sweep.png", 0,
               "Wing sweep. This lever sweeps the wings back for speed and forward for low-speed flight,"
               " take-off and landing."},
    /* 147 */ {"cockpit:handles:han_incidence.png", 0,
               "Wing incidence. This lever tilts the wing up relative to the fuselage, so you can fly "
               "slowly with the fuselage level."},
    /* 148 */ {"cockpit:handles:han_displacement.png", 0,
               "Displacement. This lever sets how much the plane sits in the water, by moving water in "
               "or out of ballast tanks."},
    /* 149 */ {"cockpit:flaps:han_flap_GA.png", 0,
               "Flap handle. This lever lowers and raises the flaps. Flaps let you fly slower and land "
               "steeper; lower them in steps as you slow down, and don't exceed the flap speed."},
    /* 150 */ {"cockpit:flaps:han_flap_BC.png", 0,
               "Flap handle. This lever lowers and raises the flaps. Flaps let you fly slower and land "
               "steeper; lower them in steps as you slow down, and don't exceed the flap speed."},
    /* 151 */ {"cockpit:flaps:han_flap_HM.png", 0,
               "Flap handle. This lever lowers and raises the flaps. Flaps let you fly slower and land "
               "steeper; lower them in steps as you slow down, and don't exceed the flap speed."},
    /* 152 */ {"cockpit:flaps:indicate_flap_round.png", 0,
               "Flap position. This shows how far the flaps are extended."},
    /* 153 */ {"cockpit:flaps:indicate_flap_linear.png", 0,
               "Flap position. This shows how far the flaps are extended."},
    /* 154 */ {"cockpit:flaps:flap_light_TRANSIT.png", 1,
               "Flaps in transit. This light is on while the flaps are moving."},
    /* 155 */ {"cockpit:flaps:flap_light_UP.png", 1,
               "Flaps up. This light is on when the flaps are fully up."},
    /* 156 */ {"cockpit:flaps:flap_light_APPROACH.png", 1,
               "Flaps approach. This light is on when the flaps are at the approach setting."},
    /* 157 */ {"cockpit:flaps:flap_light_DOWN.png", 1,
               "Flaps down. This light is on when the flaps are fully down for landing."},
    /* 158 */ {"cockpit:trim:elv_trim_act.png", 0,
               "Elevator trim. Roll this wheel to take the pressure off the control column in pitch. "
               "Trim for the speed you want and the plane will hold it by itself."},
    /* 159 */ {"cockpit:trim:rud_trim_act.png", 0,
               "Rudder trim. Roll this wheel to take the pressure off the rudder pedals, for example in "
               "a climb or with an engine out."},
    /* 160 */ {"cockpit:trim:ail_trim_act.png", 0,
               "Aileron trim. Roll this wheel to take the pressure off the control wheel in roll, for "
               "example with uneven fuel."},
    /* 161 */ {"cockpit:trim:rot_trim_act.png", 0,
               "Rotor trim. This control trims the cyclic of a helicopter so it holds its attitude "
               "without pressure on the stick."},
    /* 162 */ {"cockpit:trim:elv_trim_ind.png", 0,
               "Elevator trim indicator. This shows where the elevator trim is set. Set it to the "
               "take-off mark before take-off."},
    /* 163 */ {"cockpit:trim:rud_trim_ind.png", 0,
               "Rudder trim indicator. This shows where the rudder trim is set."},
    /* 164 */ {"cockpit:trim:ail_trim_ind.png", 0,
               "Aileron trim indicator. This shows where the aileron trim is set."},
    /* 165 */ {"cockpit:trim:rot_trim_ind.png", 0,
               "Rotor trim indicator. This shows where the rotor trim is set."},
    /* 166 */ {"cockpit:clocks:clock_GA.png", 0,
               "Clock. Just a clock, plain and simple."},
    /* 167 */ {"cockpit:clocks:clock_BC.png", 0,
               "Clock. Just a clock, plain and simple."},
    /* 168 */ {"cockpit:clocks:timer_GA.png", 1,
               "Timer. This timer counts up from when you start it. Use it to time holding legs, "
               "approach segments and fuel tank switches."},
    /* 169 */ {"cockpit:clocks:timer_BC.png", 1,
               "Timer. This timer counts up from when you start it. Use it to time holding legs, "
               "approach segments and fuel tank switches."},
    /* 170 */ {"cockpit:clocks:chrono_GA.png", 1,
               "Chronometer. This clock shows the time, the flight time and a stopwatch. Press the "
               "buttons to start, stop and reset the stopwatch."},
    /* 171 */ {"cockpit:clocks:chrono_BC.png", 1,
               "Chronometer. This clock shows the time, the flight time and a stopwatch. Press the "
               "buttons to start, stop and reset the stopwatch."},
    /* 172 */ {"cockpit:clocks:chrono_HM.png", 1,
               "Chronometer. This clock shows the time, the flight time and a stopwatch. Press the "
               "buttons to start, stop and reset the stopwatch."},
    /* 173 */ {"cockpit:radios:audiopanel_GA.png", 1,
               "Audio selector. These buttons control which radio receiver is connected to your "
               "headphones. Use the COM receivers to listen to ATC; select the NAV and ADF receivers to "
               "listen to the Morse code from the navaid."},
    /* 174 */ {"cockpit:radios:audiopanel_BC.png", 1,
               "Audio selector. These buttons control which radio receiver is connected to your "
               "headphones. Use the COM receivers to listen to ATC; select the NAV and ADF receivers to "
               "listen to the Morse code from the navaid."},
    /* 175 */ {"cockpit:radios:markers_GA.png", 1,
               "Marker beacons. These lights flash as you pass over the outer, middle and inner markers "
               "of an instrument approach, telling you how far you are from the runway."},
    /* 176 */ {"cockpit:radios:markers_BC.png", 1,
               "Marker beacons. These lights flash as you pass over the outer, middle and inner markers "
               "of an instrument approach, telling you how far you are from the runway."},
    /* 177 */ {"cockpit:radios:NAV COM:rad_nav1_GA.png", 1,
               "NAV 1 radio. This receiver tunes VORs and localizers. The left window shows the active "
               "frequency; dial the standby frequency and press the swap button to make it active."},
    /* 178 */ {"cockpit:radios:NAV COM:rad_nav1_BC.png", 1,
               "NAV 1 radio. This receiver tunes VORs and localizers. The left window shows the active "
               "frequency; dial the standby frequency and press the swap button to make it active."},
    /* 179 */ {"cockpit:radios:NAV COM:rad_nav2_GA.png", 1,
               "NAV 2 radio. This receiver tunes VORs and localizers. The left window shows the active "
               "frequency; dial the standby frequency and press the swap button to make it active."},
    /* 180 */ {"cockpit:radios:NAV COM:rad_nav2_BC.png", 1,
               "NAV 2 radio. This receiver tunes VORs and localizers. The left window shows the active "
               "frequency; dial the standby frequency and press the swap button to make it active."},
    /* 181 */ {"cockpit:radios:NAV COM:rad_com1_GA.png", 1,
               "COM 1 radio. This radio talks to air traffic control. Dial the standby frequency and "
               "press the swap button to make it active."},
    /* 182 */ {"cockpit:radios:NAV COM:rad_com1_BC.png", 1,
               "COM 1 radio. This radio talks to air traffic control. Dial the standby frequency and "
               "press the swap button to make it active."},
    /* 183 */ {"cockpit:radios:NAV COM:rad_com2_GA.png", 1,
               "COM 2 radio. This second radio talks to air traffic control or listens to the airport "
               "weather. Dial the standby frequency and press the swap button to make it active."},
    /* 184 */ {"cockpit:radios:NAV COM:rad_com2_BC.png", 1,
               "COM 2 radio. This second radio talks to air traffic control or listens to the airport "
               "weather. Dial the standby frequency and press the swap button to make it active."},
    /* 185 */ {"cockpit:radios:NAV COM:rad_navcom1_GA.png", 1,
               "NAV/COM 1 radio. This unit holds both a communication radio and a navigation receiver. "
               "Dial the standby frequencies and press the swap buttons to make them active."},
    /* 186 */ {"cockpit:radios:NAV COM:rad_navcom1_BC.png", 1,
               "NAV/COM 1 radio. This unit holds both a communication radio and a navigation receiver. "
               "Dial the standby frequencies and press the swap buttons to make them active."},
    /* 187 */ {"cockpit:radios:NAV COM:rad_navcom2_GA.png", 1,
               "NAV/COM 2 radio. This unit holds a second communication radio and navigation receiver. "
               "Dial the standby frequencies and press the swap buttons to make them active."},
    /* 188 */ {"cockpit:radios:NAV COM:rad_navcom2_BC.png", 1,
               "NAV/COM 2 radio. This unit holds a second communication radio and navigation receiver. "
               "Dial the standby frequencies and press the swap buttons to make them active."},
    /* 189 */ {"cockpit:radios:NAV COM:rad_ADF1_GA.png", 1,
               "ADF 1 radio. This receiver tunes non-directional beacons and AM stations. The ADF needle"
               " then points to the station you have tuned."},
    /* 190 */ {"cockpit:radios:NAV COM:rad_ADF1_BC.png", 1,
               "ADF 1 radio. This receiver tunes non-directional beacons and AM stations. The ADF needle"
               " then points to the station you have tuned."},
    /* 191 */ {"cockpit:radios:NAV COM:rad_ADF2_GA.png", 1,
               "ADF 2 radio. This second receiver tunes non-directional beacons. The second ADF needle "
               "points to the station you have tuned."},
    /* 192 */ {"cockpit:radios:NAV COM:rad_ADF2_BC.png", 1,
               "ADF 2 radio. This second receiver tunes non-directional beacons. The second ADF needle "
               "points to the station you have tuned."},
    /* 193 */ {"cockpit:radios:DME:DME_frq_GA.png", 1,
               "DME. This unit shows the distance to the station, your speed toward it and the time to "
               "get there. You can tune it to its own frequency."},
    /* 194 */ {"cockpit:radios:DME:DME_frq_BC.png", 1,
               "DME. This unit shows the distance to the station, your speed toward it and the time to "
               "get there. You can tune it to its own frequency."},
    /* 195 */ {"cockpit:radios:DME:DME_N12_GA.png", 1,
               "DME. This unit shows the distance to the station tuned on NAV 1 or NAV 2, your speed "
               "toward it and the time to get there."},
    /* 196 */ {"cockpit:radios:DME:DME_N12_BC.png", 1,
               "DME. This unit shows the distance to the station tuned on NAV 1 or NAV 2, your speed "
               "toward it and the time to get there."},
    /* 197 */ {"cockpit:radios:DME:DME_all_GA.png", 1,
               "DME. This unit shows the distance, speed and time to the station on NAV 1, NAV 2 or its "
               "own frequency, whichever you select."},
    /* 198 */ {"cockpit:radios:NAV COM:rad_navcomadf_HM.png", 1,
               "Radio stack. This unit holds the communication, navigation and ADF radios in one panel. "
               "Dial the standby frequencies and swap them to make them active."},
    /* 199 */ {"cockpit:radios:NAV COM:rad_NavComADF_HMs.png", 1,
               "Radio stack. This unit holds the communication, navigation and ADF radios in one panel. "
               "Dial the standby frequencies and swap them to make them active."},
    /* 200 */ {"cockpit:radios:transponder:transponder_GA.png", 1,
               "Transponder. This answers the radar of air traffic control with the four-digit code they"
               " give you. Press ident only when they ask you to."},
    /* 201 */ {"cockpit:radios:transponder:transponder_BC.png", 1,
               "Transponder. This answers the radar of air traffic control with the four-digit code they"
               " give you. Press ident only when they ask you to."},
    /* 202 */ {"cockpit:radios:transponder:transponder_HM.png", 1,
               "Transponder. This answers the radar of air traffic control with the four-digit code they"
               " give you. Press ident only when they ask you to."},
    /* 203 */ {"cockpit:radios:transponder:transponder_HMs.png", 1,
               "Transponder. This answers the radar of air traffic control with the four-digit code they"
               " give you. Press ident only when they ask you to."},
    /* 204 */ {"cockpit:radios:GPS FMS:GPS_GA.png", 1,
               "GPS receiver. This is a simple GPS receiver that allows you to set a single destination."
               " You can select an airport, VOR, NDB, or waypoint. Use the arrows to scroll through "
               "destinations by name or to enter alphanumeric codes."},
    /* 205 */ {"cockpit:radios:GPS FMS:GPS_BC.png", 1,
               "GPS receiver. This is a simple GPS receiver that allows you to set a single destination."
               " You can select an airport, VOR, NDB, or waypoint. Use the arrows to scroll through "
               "destinations by name or to enter alphanumeric codes."},
    /* 206 */ {"cockpit:radios:GPS FMS:GPS_HM.png", 1,
               "GPS receiver. This is a simple GPS receiver that allows you to set a single destination."
               " You can select an airport, VOR, NDB, or waypoint. Use the arrows to scroll through "
               "destinations by name or to enter alphanumeric codes."},
    /* 207 */ {"cockpit:radios:GPS FMS:FMS.png", 1,
               "Flight management system. Enter your whole route here, waypoint by waypoint, and the "
               "autopilot can fly it for you. Use the keys beside the screen to move through the pages."},
    /* 208 */ {"cockpit:radios:GPS FMS:FMS_small.png", 1,
               "Flight management system. Enter your whole route here, waypoint by waypoint, and the "
               "autopilot can fly it for you. Use the keys beside the screen to move through the pages."},
    /* 209 */ {"cockpit:EFIS:EFIS panels:blank_Small_GA.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 210 */ {"cockpit:EFIS:EFIS panels:blank_Small_BC.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 211 */ {"cockpit:EFIS:EFIS panels:blank_Small_HM.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 212 */ {"cockpit:EFIS:EFIS panels:blank_Medium_GA.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 213 */ {"cockpit:EFIS:EFIS panels:blank_Medium_BC.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 214 */ {"cockpit:EFIS:EFIS panels:blank_Medium_HM.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 215 */ {"cockpit:EFIS:EFIS panels:blank_Large_GA.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 216 */ {"cockpit:EFIS:EFIS panels:blank_Large_BC.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 217 */ {"cockpit:EFIS:EFIS panels:blank_Large_HM.png", 1,
               "EFIS display. This glass screen shows the electronic flight instruments that are placed "
               "on it."},
    /* 218 */ {"cockpit:EFIS:but_map_options.png", 1,
               "Map options. These buttons choose what the EFIS map shows: airports, VORs, NDBs, "
               "waypoints and other traffic."},
    /* 219 */ {"cockpit:EFIS:EFIS maps:map_s_GA.png", 1,
               "EFIS map. This moving map shows your route, the navaids and airports around you and your"
               " heading, with the plane at the bottom."},
    /* 220 */ {"cockpit:EFIS:EFIS maps:map_s_BC.png", 1,
               "EFIS map. This moving map shows your route, the navaids and airports around you and your"
               " heading, with the plane at the bottom."},
    /* 221 */ {"cockpit:EFIS:EFIS maps:map_s_HM.png", 1,
               "EFIS map. This moving map shows your route, the navaids and airports around you and your"
               " heading, with the plane at the bottom."},
    /* 222 */ {"cockpit:EFIS:EFIS maps:map_t_GA.png", 1,
               "EFIS map. This moving map shows the navaids, airports and terrain around you, with the "
               "plane at the center."},
    /* 223 */ {"cockpit:EFIS:EFIS maps:map_t_BC.png", 1,
               "EFIS map. This moving map shows the navaids, airports and terrain around you, with the "
               "plane at the center."},
    /* 224 */ {"cockpit:EFIS:EFIS maps:map_t_HM.png", 1,
               "EFIS map. This moving map shows the navaids, airports and terrain around you, with the "
               "plane at the center."},
    /* 225 */ {"cockpit:supplement:argus.png", 1,
               "Moving map. This display shows your position over a map of the airports and navaids "
               "around you, so you can see at a glance where you are and where you are heading."},
    /* 226 */ {"cockpit:supplement:radar.png", 1,
               "Weather radar. The radar paints the storm cells ahead of you in colors that show how "
               "heavy the rain is. Steer well clear of the red areas."},
    /* 227 */ {"cockpit:EFIS:EFIS elements primary:HITS.png", 1,
               "Highway in the sky. This display draws a path of boxes through the sky along your route."
               " Fly through the boxes to follow it."},
    /* 228 */ {"cockpit:EFIS:camera.png", 1,
               "Camera display. This screen shows the picture from a camera mounted on the plane."},
    /* 229 */ {"cockpit:weapons:TV_guide.png", 1,
               "TV guidance. This screen shows the picture from the seeker of a TV-guided weapon. Keep "
               "the target in the cross-hairs until impact."},
    /* 230 */ {"cockpit:EFIS:orbiter:ORBITER_prim.png", 1,
               "Orbiter primary display. This display shows the attitude, speeds and altitude of the "
               "orbiter during entry and approach."},
    /* 231 */ {"cockpit:EFIS:orbiter:ORBITER_horz.png", 1,
               "Orbiter horizontal situation. This display shows the orbiter's position relative to the "
               "landing site and the energy circles of the approach."},
    /* 232 */ {"cockpit:EFIS:orbiter:ORBITER_vert.png", 1,
               "Orbiter vertical situation. This display shows the orbiter's altitude and speed against "
               "the entry profile, so you can tell whether you have too much energy or too little."},
    /* 233 */ {"cockpit:EFIS:Avidyne:Avidyne_PFD.png", 1,
               "Primary flight display. This glass display shows your attitude, airspeed, altitude, "
               "vertical speed and heading on one screen."},
    /* 234 */ {"cockpit:EFIS:Avidyne:Avidyne_MFD.png", 1,
               "Multi-function display. This glass display shows a moving map of your route, the terrain"
               " and the traffic around you."},
    /* 235 */ {"cockpit:EFIS:EFIS elements primary:el_airspeed.png", 1,
               "Airspeed tape. This tape shows your indicated airspeed, with the speed limits marked."},
    /* 236 */ {"cockpit:EFIS:EFIS elements primary:el_horizon.png", 1,
               "Attitude display. This shows your pitch and bank against the horizon, with the flight "
               "director cues when it is on."},
    /* 237 */ {"cockpit:EFIS:EFIS elements primary:el_horizon_CDI.png", 1,
               "Attitude display with course deviation. This shows your pitch and bank against the "
               "horizon, with the localizer and glide slope pointers on its edges."},
    /* 238 */ {"cockpit:EFIS:EFIS elements primary:el_vvi_adaptive.png", 1,
               "Vertical speed. This shows how fast you are climbing or descending, in feet per minute."},
    /* 239 */ {"cockpit:EFIS:EFIS elements primary:el_vvi_vert.png", 1,
               "Vertical speed. This shows how fast you are climbing or descending, in feet per minute."},
    /* 240 */ {"cockpit:EFIS:EFIS elements primary:el_vvi_dig.png", 1,
               "Vertical speed. This shows how fast you are climbing or descending, in feet per minute."},
    /* 241 */ {"cockpit:EFIS:EFIS elements primary:el_vvi_dig_limit_lo.png", 1,
               "Vertical speed. This shows how fast you are climbing or descending, in feet per minute, "
               "within the limits of the display."},
    /* 242 */ {"cockpit:EFIS:EFIS elements primary:el_vvi_dig_limit_hi.png", 1,
               "Vertical speed. This shows how fast you are climbing or descending, in feet per minute, "
               "within the limits of the display."},
    /* 243 */ {"cockpit:EFIS:EFIS elements primary:el_altitude.png", 1,
               "Altitude tape. This tape shows your altitude, with the selected altitude marked."},
    /* 244 */ {"cockpit:EFIS:EFIS elements primary:el_hsi_tape.png", 1,
               "Heading tape. This tape shows your heading, with the selected heading marked."},
    /* 245 */ {"cockpit:EFIS:EFIS elements primary:el_hsi_semi_Circle.png", 1,
               "Electronic HSI. This shows your heading and your course to the selected navaid, with the"
               " deviation from it."},
    /* 246 */ {"cockpit:EFIS:EFIS elements primary:el_hsi_full_Circle.png", 1,
               "Electronic HSI. This shows your heading and your course to the selected navaid, with the"
               " deviation from it."},
    /* 247 */ {"cockpit:EFIS:EFIS elements supplement:el_asi_trend.png", 1,
               "Airspeed trend. This arrow shows where your airspeed will be in a few seconds if you "
               "keep doing what you are doing."},
    /* 248 */ {"cockpit:EFIS:EFIS elements supplement:el_wind.png", 1,
               "Wind. This shows the direction and speed of the wind at your altitude."},
    /* 249 */ {"cockpit:EFIS:EFIS elements supplement:el_TAS_GS.png", 1,
               "True airspeed and groundspeed. This shows your speed through the air and over the "
               "ground."},
    /* 250 */ {"cockpit:EFIS:EFIS elements supplement:el_TAS_GS_wind.png", 1,
               "True airspeed, groundspeed and wind. This shows your speed through the air and over the "
               "ground, and the wind that makes the difference."},
    /* 251 */ {"cockpit:EFIS:EFIS elements supplement:el_groundspeed.png", 1,
               "Groundspeed. This shows your speed over the ground."},
    /* 252 */ {"cockpit:EFIS:EFIS elements supplement:el_machnumber.png", 1,
               "Mach number. This shows your speed as a fraction of the speed of sound."},
    /* 253 */ {"cockpit:EFIS:EFIS elements supplement:el_heading.png", 1,
               "Heading. This shows your magnetic heading in digits."},
    /* 254 */ {"cockpit:EFIS:EFIS elements supplement:el_OBS1.png", 1,
               "Course 1. This shows the course set on NAV 1."},
    /* 255 */ {"cockpit:EFIS:EFIS elements supplement:el_OBS2.png", 1,
               "Course 2. This shows the course set on NAV 2."},
    /* 256 */ {"cockpit:EFIS:EFIS elements supplement:el_DME_voradf1.png", 1,
               "Distance 1. This shows the distance to the station on the first bearing pointer."},
    /* 257 */ {"cockpit:EFIS:EFIS elements supplement:el_DME_voradf2.png", 1,
               "Distance 2. This shows the distance to the station on the second bearing pointer."},
    /* 258 */ {"cockpit:EFIS:EFIS elements supplement:el_DME_waypoint.png", 1,
               "Distance to waypoint. This shows the distance to the next waypoint of your route."},
    /* 259 */ {"cockpit:EFIS:EFIS elements supplement:el_localizer.png", 1,
               "Localizer. This pointer shows whether the runway centerline is to your left or right. "
               "Steer toward the pointer."},
    /* 260 */ {"cockpit:EFIS:EFIS elements supplement:el_glideslope.png", 1,
               "Glide slope. This pointer shows whether the glide path to the runway is above or below "
               "you. Fly toward the pointer."},
    /* 261 */ {"cockpit:EFIS:EFIS elements supplement:el_baro.png", 1,
               "Altimeter setting. This shows the barometric pressure set on the altimeter."},
    /* 262 */ {"cockpit:EFIS:EFIS elements supplement:el_dh.png", 1,
               "Decision height. This shows the decision height set on the radio altimeter."},
    /* 263 */ {"cockpit:EFIS:EFIS elements supplement:el_flap.png", 1,
               "Flaps. This shows the position of the flaps."},
    /* 264 */ {"cockpit:EFIS:EFIS elements supplement:el_gear.png", 1,
               "Gear. This shows the position of the landing gear."},
    /* 265 */ {"cockpit:ECAM:ECAM.png", 1,
               "ECAM display. This is an electronic engine management display. It has multiple modes to "
               "display data on various aircraft systems."},
    /* 266 */ {"cockpit:ECAM:ECAM_mode.png", 1,
               "ECAM mode. This knob selects which page the ECAM display shows: engines, fuel, flight "
               "controls, hydraulics or failures."},
    /* 267 */ {"cockpit:ECAM:ECAM_carter.png", 1,
               "ECAM display. This display shows the page you select of the engines and systems, and "
               "warns you of failures."},
    /* 268 */ {"cockpit:ECAM:mode_ENG.png", 1,
               "ECAM engine page. Press this button to show the engine page on the ECAM display."},
    /* 269 */ {"cockpit:ECAM:mode_FUEL.png", 1,
               "ECAM fuel page. Press this button to show the fuel page on the ECAM display."},
    /* 270 */ {"cockpit:ECAM:mode_FCON.png", 1,
               "ECAM flight controls page. Press this button to show the flight controls page on the "
               "ECAM display."},
    /* 271 */ {"cockpit:ECAM:mode_HYD.png", 1,
               "ECAM hydraulics page. Press this button to show the hydraulics page on the ECAM display."},
    /* 272 */ {"cockpit:ECAM:mode_FAIL.png", 1,
               "ECAM failures page. Press this button to show the failures page on the ECAM display."},
    /* 273 */ {"cockpit:EFIS:EFIS elements engine:dig_RPM_PROP.png", 1,
               "Propeller RPM, read-out for an electronic display. It shows how fast the propeller is "
               "turning. With a constant-speed propeller, set it with the prop lever and the governor "
               "holds it as the power changes."},
    /* 274 */ {"cockpit:EFIS:EFIS elements engine:dig_RPM_engine.png", 1,
               "Engine RPM, read-out for an electronic display. It shows how fast the engine's "
               "crankshaft is turning. Keep the needle out of the red; on a fixed-pitch propeller this "
               "is also your power setting."},
    /* 275 */ {"cockpit:EFIS:EFIS elements engine:dig_N1.png", 1,
               "N1, read-out for an electronic display. It shows the speed of the low-pressure spool, "
               "the fan of a turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 276 */ {"cockpit:EFIS:EFIS elements engine:dig_N2.png", 1,
               "N2, read-out for an electronic display. It shows the speed of the high-pressure spool in"
               " percent of its rated speed. Watch it rise during the engine start before you introduce "
               "fuel."},
    /* 277 */ {"cockpit:EFIS:EFIS elements engine:dig_MP.png", 1,
               "Manifold pressure, read-out for an electronic display. It shows the pressure in the "
               "engine's intake manifold in inches of mercury. With a constant-speed propeller this is "
               "your main indication of power: set it with the throttle."},
    /* 278 */ {"cockpit:EFIS:EFIS elements engine:dig_EPR.png", 1,
               "Engine pressure ratio, read-out for an electronic display. It compares the pressure "
               "behind the turbine with the pressure at the inlet. Many jets set take-off and climb "
               "thrust by EPR."},
    /* 279 */ {"cockpit:EFIS:EFIS elements engine:dig_TRQ.png", 1,
               "Torque, read-out for an electronic display. It shows how hard the engine twists the "
               "propeller or rotor shaft. Turboprop and helicopter pilots set their power by torque; "
               "stay below the red line."},
    /* 280 */ {"cockpit:EFIS:EFIS elements engine:dig_FF.png", 1,
               "Fuel flow, read-out for an electronic display. It shows how fast the engine burns fuel. "
               "Use it to lean the mixture and to work out how long your fuel will last."},
    /* 281 */ {"cockpit:EFIS:EFIS elements engine:dig_ITT.png", 1,
               "Inter-turbine temperature, read-out for an electronic display. It shows the temperature "
               "of the gas between the turbine stages, the limit to watch most closely on a turbine "
               "engine, above all during the start."},
    /* 282 */ {"cockpit:EFIS:EFIS elements engine:dig_EGT.png", 1,
               "Exhaust gas temperature, read-out for an electronic display. It shows how hot the "
               "exhaust leaving the engine is. On a piston engine, lean the mixture until it peaks, then"
               " enrich a little."},
    /* 283 */ {"cockpit:EFIS:EFIS elements engine:dig_CHT.png", 1,
               "Cylinder head temperature, read-out for an electronic display. It shows how hot the "
               "cylinders are running. Open the cowl flaps or enrich the mixture if it climbs toward the"
               " red line."},
    /* 284 */ {"cockpit:engine:engine number:dig_RPM_prop.png", 1,
               "Propeller RPM, digital read-out. It shows how fast the propeller is turning. With a "
               "constant-speed propeller, set it with the prop lever and the governor holds it as the "
               "power changes."},
    /* 285 */ {"cockpit:engine:engine number:dig_RPM_engine.png", 1,
               "Engine RPM, digital read-out. It shows how fast the engine's crankshaft is turning. Keep"
               " the needle out of the red; on a fixed-pitch propeller this is also your power setting."},
    /* 286 */ {"cockpit:engine:engine number:dig_N1.png", 1,
               "N1, digital read-out. It shows the speed of the low-pressure spool, the fan of a "
               "turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 287 */ {"cockpit:engine:engine number:dig_N2.png", 1,
               "N2, digital read-out. It shows the speed of the high-pressure spool in percent of its "
               "rated speed. Watch it rise during the engine start before you introduce fuel."},
    /* 288 */ {"cockpit:engine:engine number:dig_MP.png", 1,
               "Manifold pressure, digital read-out. It shows the pressure in the engine's intake "
               "manifold in inches of mercury. With a constant-speed propeller this is your main "
               "indication of power: set it with the throttle."},
    /* 289 */ {"cockpit:engine:engine number:dig_EPR.png", 1,
               "Engine pressure ratio, digital read-out. It compares the pressure behind the turbine "
               "with the pressure at the inlet. Many jets set take-off and climb thrust by EPR."},
    /* 290 */ {"cockpit:engine:engine number:dig_TRQ.png", 1,
               "Torque, digital read-out. It shows how hard the engine twists the propeller or rotor "
               "shaft. Turboprop and helicopter pilots set their power by torque; stay below the red "
               "line."},
    /* 291 */ {"cockpit:engine:engine number:dig_FF.png", 1,
               "Fuel flow, digital read-out. It shows how fast the engine burns fuel. Use it to lean the"
               " mixture and to work out how long your fuel will last."},
    /* 292 */ {"cockpit:engine:engine number:dig_ITT.png", 1,
               "Inter-turbine temperature, digital read-out. It shows the temperature of the gas between"
               " the turbine stages, the limit to watch most closely on a turbine engine, above all "
               "during the start."},
    /* 293 */ {"cockpit:engine:engine number:dig_EGT.png", 1,
               "Exhaust gas temperature, digital read-out. It shows how hot the exhaust leaving the "
               "engine is. On a piston engine, lean the mixture until it peaks, then enrich a little."},
    /* 294 */ {"cockpit:engine:engine number:dig_CHT.png", 1,
               "Cylinder head temperature, digital read-out. It shows how hot the cylinders are running."
               " Open the cowl flaps or enrich the mixture if it climbs toward the red line."},
    /* 295 */ {"cockpit:engine:engine round:engine_RPM_prop.png", 1,
               "Propeller RPM, round gauge. It shows how fast the propeller is turning. With a "
               "constant-speed propeller, set it with the prop lever and the governor holds it as the "
               "power changes."},
    /* 296 */ {"cockpit:engine:engine round:engine_RPM_engine.png", 1,
               "Engine RPM, round gauge. It shows how fast the engine's crankshaft is turning. Keep the "
               "needle out of the red; on a fixed-pitch propeller this is also your power setting."},
    /* 297 */ {"cockpit:engine:engine round:engine_N1.png", 1,
               "N1, round gauge. It shows the speed of the low-pressure spool, the fan of a turbofan, in"
               " percent of its rated speed. Most jets set their thrust by N1."},
    /* 298 */ {"cockpit:engine:engine round:engine_N2.png", 1,
               "N2, round gauge. It shows the speed of the high-pressure spool in percent of its rated "
               "speed. Watch it rise during the engine start before you introduce fuel."},
    /* 299 */ {"cockpit:engine:engine round:engine_MP.png", 1,
               "Manifold pressure, round gauge. It shows the pressure in the engine's intake manifold in"
               " inches of mercury. With a constant-speed propeller this is your main indication of "
               "power: set it with the throttle."},
    /* 300 */ {"cockpit:engine:engine round:engine_EPR.png", 1,
               "Engine pressure ratio, round gauge. It compares the pressure behind the turbine with the"
               " pressure at the inlet. Many jets set take-off and climb thrust by EPR."},
    /* 301 */ {"cockpit:engine:engine round:engine_TRQ.png", 1,
               "Torque, round gauge. It shows how hard the engine twists the propeller or rotor shaft. "
               "Turboprop and helicopter pilots set their power by torque; stay below the red line."},
    /* 302 */ {"cockpit:engine:engine round:engine_FF.png", 1,
               "Fuel flow, round gauge. It shows how fast the engine burns fuel. Use it to lean the "
               "mixture and to work out how long your fuel will last."},
    /* 303 */ {"cockpit:engine:engine round:engine_ITT.png", 1,
               "Inter-turbine temperature, round gauge. It shows the temperature of the gas between the "
               "turbine stages, the limit to watch most closely on a turbine engine, above all during "
               "the start."},
    /* 304 */ {"cockpit:engine:engine round:engine_EGT.png", 1,
               "Exhaust gas temperature, round gauge. It shows how hot the exhaust leaving the engine "
               "is. On a piston engine, lean the mixture until it peaks, then enrich a little."},
    /* 305 */ {"cockpit:engine:engine round:engine_CHT.png", 1,
               "Cylinder head temperature, round gauge. It shows how hot the cylinders are running. Open"
               " the cowl flaps or enrich the mixture if it climbs toward the red line."},
    /* 306 */ {"cockpit:engine:engine round dig:engine_dig_RPM_prop.png", 0,
               "Propeller RPM, round gauge with a digital read-out. It shows how fast the propeller is "
               "turning. With a constant-speed propeller, set it with the prop lever and the governor "
               "holds it as the power changes."},
    /* 307 */ {"cockpit:engine:engine round dig:engine_dig_RPM_engine.png", 0,
               "Engine RPM, round gauge with a digital read-out. It shows how fast the engine's "
               "crankshaft is turning. Keep the needle out of the red; on a fixed-pitch propeller this "
               "is also your power setting."},
    /* 308 */ {"cockpit:engine:engine round dig:engine_dig_N1.png", 0,
               "N1, round gauge with a digital read-out. It shows the speed of the low-pressure spool, "
               "the fan of a turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 309 */ {"cockpit:engine:engine round dig:engine_dig_N2.png", 0,
               "N2, round gauge with a digital read-out. It shows the speed of the high-pressure spool "
               "in percent of its rated speed. Watch it rise during the engine start before you "
               "introduce fuel."},
    /* 310 */ {"cockpit:engine:engine round dig:engine_dig_MP.png", 0,
               "Manifold pressure, round gauge with a digital read-out. It shows the pressure in the "
               "engine's intake manifold in inches of mercury. With a constant-speed propeller this is "
               "your main indication of power: set it with the throttle."},
    /* 311 */ {"cockpit:engine:engine round dig:engine_dig_EPR.png", 0,
               "Engine pressure ratio, round gauge with a digital read-out. It compares the pressure "
               "behind the turbine with the pressure at the inlet. Many jets set take-off and climb "
               "thrust by EPR."},
    /* 312 */ {"cockpit:engine:engine round dig:engine_dig_TRQ.png", 0,
               "Torque, round gauge with a digital read-out. It shows how hard the engine twists the "
               "propeller or rotor shaft. Turboprop and helicopter pilots set their power by torque; "
               "stay below the red line."},
    /* 313 */ {"cockpit:engine:engine round dig:engine_dig_FF.png", 0,
               "Fuel flow, round gauge with a digital read-out. It shows how fast the engine burns fuel."
               " Use it to lean the mixture and to work out how long your fuel will last."},
    /* 314 */ {"cockpit:engine:engine round dig:engine_dig_ITT.png", 0,
               "Inter-turbine temperature, round gauge with a digital read-out. It shows the temperature"
               " of the gas between the turbine stages, the limit to watch most closely on a turbine "
               "engine, above all during the start."},
    /* 315 */ {"cockpit:engine:engine round dig:engine_dig_EGT.png", 0,
               "Exhaust gas temperature, round gauge with a digital read-out. It shows how hot the "
               "exhaust leaving the engine is. On a piston engine, lean the mixture until it peaks, then"
               " enrich a little."},
    /* 316 */ {"cockpit:engine:engine round dig:engine_dig_CHT.png", 0,
               "Cylinder head temperature, round gauge with a digital read-out. It shows how hot the "
               "cylinders are running. Open the cowl flaps or enrich the mixture if it climbs toward the"
               " red line."},
    /* 317 */ {"cockpit:engine:engine tapes:tape_RPM_prop.png", 1,
               "Propeller RPM, tape gauge. It shows how fast the propeller is turning. With a "
               "constant-speed propeller, set it with the prop lever and the governor holds it as the "
               "power changes."},
    /* 318 */ {"cockpit:engine:engine tapes:tape_RPM_engine.png", 1,
               "Engine RPM, tape gauge. It shows how fast the engine's crankshaft is turning. Keep the "
               "needle out of the red; on a fixed-pitch propeller this is also your power setting."},
    /* 319 */ {"cockpit:engine:engine tapes:tape_N1.png", 1,
               "N1, tape gauge. It shows the speed of the low-pressure spool, the fan of a turbofan, in "
               "percent of its rated speed. Most jets set their thrust by N1."},
    /* 320 */ {"cockpit:engine:engine tapes:tape_N2.png", 1,
               "N2, tape gauge. It shows the speed of the high-pressure spool in percent of its rated "
               "speed. Watch it rise during the engine start before you introduce fuel."},
    /* 321 */ {"cockpit:engine:engine tapes:tape_MP.png", 1,
               "Manifold pressure, tape gauge. It shows the pressure in the engine's intake manifold in "
               "inches of mercury. With a constant-speed propeller this is your main indication of "
               "power: set it with the throttle."},
    /* 322 */ {"cockpit:engine:engine tapes:tape_EPR.png", 1,
               "Engine pressure ratio, tape gauge. It compares the pressure behind the turbine with the "
               "pressure at the inlet. Many jets set take-off and climb thrust by EPR."},
    /* 323 */ {"cockpit:engine:engine tapes:tape_TRQ.png", 1,
               "Torque, tape gauge. It shows how hard the engine twists the propeller or rotor shaft. "
               "Turboprop and helicopter pilots set their power by torque; stay below the red line."},
    /* 324 */ {"cockpit:engine:engine tapes:tape_FF.png", 1,
               "Fuel flow, tape gauge. It shows how fast the engine burns fuel. Use it to lean the "
               "mixture and to work out how long your fuel will last."},
    /* 325 */ {"cockpit:engine:engine tapes:tape_ITT.png", 1,
               "Inter-turbine temperature, tape gauge. It shows the temperature of the gas between the "
               "turbine stages, the limit to watch most closely on a turbine engine, above all during "
               "the start."},
    /* 326 */ {"cockpit:engine:engine tapes:tape_EGT.png", 1,
               "Exhaust gas temperature, tape gauge. It shows how hot the exhaust leaving the engine is."
               " On a piston engine, lean the mixture until it peaks, then enrich a little."},
    /* 327 */ {"cockpit:engine:engine tapes:tape_CHT.png", 1,
               "Cylinder head temperature, tape gauge. It shows how hot the cylinders are running. Open "
               "the cowl flaps or enrich the mixture if it climbs toward the red line."},
    /* 328 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_RPM_prop.png", 1,
               "Propeller RPM, round dial of the ECAM engine page. It shows how fast the propeller is "
               "turning. With a constant-speed propeller, set it with the prop lever and the governor "
               "holds it as the power changes."},
    /* 329 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_RPM_engine.png", 1,
               "Engine RPM, round dial of the ECAM engine page. It shows how fast the engine's "
               "crankshaft is turning. Keep the needle out of the red; on a fixed-pitch propeller this "
               "is also your power setting."},
    /* 330 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_N1.png", 1,
               "N1, round dial of the ECAM engine page. It shows the speed of the low-pressure spool, "
               "the fan of a turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 331 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_N2.png", 1,
               "N2, round dial of the ECAM engine page. It shows the speed of the high-pressure spool in"
               " percent of its rated speed. Watch it rise during the engine start before you introduce "
               "fuel."},
    /* 332 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_mp.png", 1,
               "Manifold pressure, round dial of the ECAM engine page. It shows the pressure in the "
               "engine's intake manifold in inches of mercury. With a constant-speed propeller this is "
               "your main indication of power: set it with the throttle."},
    /* 333 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_EPR.png", 1,
               "Engine pressure ratio, round dial of the ECAM engine page. It compares the pressure "
               "behind the turbine with the pressure at the inlet. Many jets set take-off and climb "
               "thrust by EPR."},
    /* 334 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_TRQ.png", 1,
               "Torque, round dial of the ECAM engine page. It shows how hard the engine twists the "
               "propeller or rotor shaft. Turboprop and helicopter pilots set their power by torque; "
               "stay below the red line."},
    /* 335 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_FF.png", 1,
               "Fuel flow, round dial of the ECAM engine page. It shows how fast the engine burns fuel. "
               "Use it to lean the mixture and to work out how long your fuel will last."},
    /* 336 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_ITT.png", 1,
               "Inter-turbine temperature, round dial of the ECAM engine page. It shows the temperature "
               "of the gas between the turbine stages, the limit to watch most closely on a turbine "
               "engine, above all during the start."},
    /* 337 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_EGT.png", 1,
               "Exhaust gas temperature, round dial of the ECAM engine page. It shows how hot the "
               "exhaust leaving the engine is. On a piston engine, lean the mixture until it peaks, then"
               " enrich a little."},
    /* 338 */ {"cockpit:ECAM:mode ENG:engine round:ECAM_rnd_CHT.png", 1,
               "Cylinder head temperature, round dial of the ECAM engine page. It shows how hot the "
               "cylinders are running. Open the cowl flaps or enrich the mixture if it climbs toward the"
               " red line."},
    /* 339 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_RPM_prop.png", 1,
               "Propeller RPM, pie dial of the ECAM engine page. It shows how fast the propeller is "
               "turning. With a constant-speed propeller, set it with the prop lever and the governor "
               "holds it as the power changes."},
    /* 340 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_RPM_engine.png", 1,
               "Engine RPM, pie dial of the ECAM engine page. It shows how fast the engine's crankshaft "
               "is turning. Keep the needle out of the red; on a fixed-pitch propeller this is also your"
               " power setting."},
    /* 341 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_N1.png", 1,
               "N1, pie dial of the ECAM engine page. It shows the speed of the low-pressure spool, the "
               "fan of a turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 342 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_N2.png", 1,
               "N2, pie dial of the ECAM engine page. It shows the speed of the high-pressure spool in "
               "percent of its rated speed. Watch it rise during the engine start before you introduce "
               "fuel."},
    /* 343 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_mp.png", 1,
               "Manifold pressure, pie dial of the ECAM engine page. It shows the pressure in the "
               "engine's intake manifold in inches of mercury. With a constant-speed propeller this is "
               "your main indication of power: set it with the throttle."},
    /* 344 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_EPR.png", 1,
               "Engine pressure ratio, pie dial of the ECAM engine page. It compares the pressure behind"
               " the turbine with the pressure at the inlet. Many jets set take-off and climb thrust by "
               "EPR."},
    /* 345 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_TRQ.png", 1,
               "Torque, pie dial of the ECAM engine page. It shows how hard the engine twists the "
               "propeller or rotor shaft. Turboprop and helicopter pilots set their power by torque; "
               "stay below the red line."},
    /* 346 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_FF.png", 1,
               "Fuel flow, pie dial of the ECAM engine page. It shows how fast the engine burns fuel. "
               "Use it to lean the mixture and to work out how long your fuel will last."},
    /* 347 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_ITT.png", 1,
               "Inter-turbine temperature, pie dial of the ECAM engine page. It shows the temperature of"
               " the gas between the turbine stages, the limit to watch most closely on a turbine "
               "engine, above all during the start."},
    /* 348 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_EGT.png", 1,
               "Exhaust gas temperature, pie dial of the ECAM engine page. It shows how hot the exhaust "
               "leaving the engine is. On a piston engine, lean the mixture until it peaks, then enrich "
               "a little."},
    /* 349 */ {"cockpit:ECAM:mode ENG:engine pie:ECAM_pie_CHT.png", 1,
               "Cylinder head temperature, pie dial of the ECAM engine page. It shows how hot the "
               "cylinders are running. Open the cowl flaps or enrich the mixture if it climbs toward the"
               " red line."},
    /* 350 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_RPM_prop.png", 1,
               "Propeller RPM, linear scale of the ECAM engine page. It shows how fast the propeller is "
               "turning. With a constant-speed propeller, set it with the prop lever and the governor "
               "holds it as the power changes."},
    /* 351 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_RPM_engine.png", 1,
               "Engine RPM, linear scale of the ECAM engine page. It shows how fast the engine's "
               "crankshaft is turning. Keep the needle out of the red; on a fixed-pitch propeller this "
               "is also your power setting."},
    /* 352 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_N1.png", 1,
               "N1, linear scale of the ECAM engine page. It shows the speed of the low-pressure spool, "
               "the fan of a turbofan, in percent of its rated speed. Most jets set their thrust by N1."},
    /* 353 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_N2.png", 1,
               "N2, linear scale of the ECAM engine page. It shows the speed of the high-pressure spool "
               "in percent of its rated speed. Watch it rise during the engine start before you "
               "introduce fuel."},
    /* 354 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_mp.png", 1,
               "Manifold pressure, linear scale of the ECAM engine page. It shows the pressure in the "
               "engine's intake manifold in inches of mercury. With a constant-speed propeller this is "
               "your main indication of power: set it with the throttle."},
    /* 355 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_EPR.png", 1,
               "Engine pressure ratio, linear scale of the ECAM engine page. It compares the pressure "
               "behind the turbine with the pressure at the inlet. Many jets set take-off and climb "
               "thrust by EPR."},
    /* 356 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_TRQ.png", 1,
               "Torque, linear scale of the ECAM engine page. It shows how hard the engine twists the "
               "propeller or rotor shaft. Turboprop and helicopter pilots set their power by torque; "
               "stay below the red line."},
    /* 357 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_FF.png", 1,
               "Fuel flow, linear scale of the ECAM engine page. It shows how fast the engine burns "
               "fuel. Use it to lean the mixture and to work out how long your fuel will last."},
    /* 358 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_ITT.png", 1,
               "Inter-turbine temperature, linear scale of the ECAM engine page. It shows the "
               "temperature of the gas between the turbine stages, the limit to watch most closely on a "
               "turbine engine, above all during the start."},
    /* 359 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_EGT.png", 1,
               "Exhaust gas temperature, linear scale of the ECAM engine page. It shows how hot the "
               "exhaust leaving the engine is. On a piston engine, lean the mixture until it peaks, then"
               " enrich a little."},
    /* 360 */ {"cockpit:ECAM:mode ENG:engine linear:ECAM_lin_CHT.png", 1,
               "Cylinder head temperature, linear scale of the ECAM engine page. It shows how hot the "
               "cylinders are running. Open the cowl flaps or enrich the mixture if it climbs toward the"
               " red line."},
    /* 361 */ {"cockpit:engine:engine round:engine_fuelP.png", 0,
               "Fuel pressure. This shows the pressure of the fuel going to the engine. If it drops, "
               "turn on the electric fuel pump."},
    /* 362 */ {"cockpit:engine:engine round:engine_oilP.png", 0,
               "Oil pressure. This shows the pressure of the engine oil. Shut the engine down if it "
               "drops to zero: without oil the engine seizes."},
    /* 363 */ {"cockpit:engine:engine round:engine_oilT.png", 0,
               "Oil temperature. This shows how hot the engine oil is. Let it warm up before you take "
               "off."},
    /* 364 */ {"cockpit:engine:engine round:engine_oilT_oilP.png", 0,
               "Oil temperature and pressure. This gauge shows both the temperature and the pressure of "
               "the engine oil."},
    /* 365 */ {"cockpit:engine:engine round:engine_CHT_EGT.png", 0,
               "Cylinder head and exhaust gas temperature. This gauge shows both engine temperatures; "
               "use them to lean the mixture and to keep the engine cool."},
    /* 366 */ {"cockpit:engine:round_helo.png", 0,
               "Rotor and engine tachometer. This gauge shows the rotor speed and the engine speed on "
               "one face. Keep the rotor in the green: too slow and the blades can't hold you up."},
    /* 367 */ {"cockpit:engine:round_gyro.png", 0,
               "Rotor tachometer. This shows how fast the rotor of the gyrocopter is turning. Don't "
               "start the take-off run until it has spun up."},
    /* 368 */ {"cockpit:engine:engine supplement:sqr_EGT.png", 1,
               "Exhaust gas temperature. This shows how hot the exhaust leaving the engine is."},
    /* 369 */ {"cockpit:engine:engine supplement:sqr_CHT.png", 1,
               "Cylinder head temperature. This shows how hot the cylinders are running."},
    /* 370 */ {"cockpit:engine:engine supplement:sqr_oil_quan.png", 1,
               "Oil quantity. This shows how much oil is left in the engine."},
    /* 371 */ {"cockpit:engine:engine supplement:sqr_oil_press.png", 1,
               "Oil pressure. This shows the pressure of the engine oil. Shut the engine down if it "
               "drops to zero."},
    /* 372 */ {"cockpit:engine:engine supplement:sqr_oil_temp.png", 1,
               "Oil temperature. This shows how hot the engine oil is."},
    /* 373 */ {"cockpit:engine:engine supplement:sqr_batt_amps.png", 1,
               "Battery current. This shows how much current flows into or out of the battery. A steady "
               "discharge means the generator is not keeping up."},
    /* 374 */ {"cockpit:engine:engine supplement:sqr_batt_volt.png", 1,
               "Battery voltage. This shows the voltage of the electrical system."},
    /* 375 */ {"cockpit:engine:engine supplement:sqr_gen_amps.png", 1,
               "Generator current. This shows how much current the generator delivers."},
    /* 376 */ {"cockpit:annunciators:but_ann_test.png", 0,
               "Annunciator test. Press this button to light every annunciator and check that none of "
               "the bulbs has failed."},
    /* 377 */ {"cockpit:annunciators:ann_master_caution.png", 1,
               "Master caution. This light comes on when a system needs your attention. Find the "
               "annunciator that is lit, then press the light to reset it."},
    /* 378 */ {"cockpit:annunciators:ann_master_warning.png", 1,
               "Master warning. This light comes on when something needs your attention at once. Find "
               "the cause, then press the light to reset it."},
    /* 379 */ {"cockpit:annunciators:ann_master_accept.png", 1,
               "Master accept. Press this light to acknowledge the warnings that are showing."},
    /* 380 */ {"cockpit:annunciators:ann_GPWS.png", 1,
               "Ground proximity warning. This light comes on when the plane is too close to the ground "
               "for its configuration. Pull up."},
    /* 381 */ {"cockpit:annunciators:ann_AP_discon.png", 1,
               "Autopilot disconnect. This light flashes when the autopilot disconnects. You are flying "
               "the plane by hand now."},
    /* 382 */ {"cockpit:annunciators:ann_speedbrake.png", 1,
               "Speed brake. This light is on while the speed brakes are extended."},
    /* 383 */ {"cockpit:annunciators:ann_low_vacuum.png", 1,
               "Low vacuum. This light comes on when the vacuum for the gyros is too low. Cross-check "
               "the attitude indicator and directional gyro with other instruments."},
    /* 384 */ {"cockpit:annunciators:ann_low_voltage.png", 1,
               "Low voltage. This light comes on when the voltage of the electrical system is low. The "
               "battery may be running flat; check the generator."},
    /* 385 */ {"cockpit:annunciators:ann_fuel_quantity.png", 1,
               "Low fuel. This light comes on when the fuel is running low. Land soon."},
    /* 386 */ {"cockpit:annunciators:ann_hydraulic_press.png", 1,
               "Hydraulic pressure. This light comes on when the hydraulic pressure is low."},
    /* 387 */ {"cockpit:annunciators:ann_inverter.png", 1,
               "Inverter. This light comes on when an inverter has failed; switch to the other one."},
    /* 388 */ {"cockpit:annunciators:ann_generator.png", 1,
               "Generator. This light comes on when a generator is off line. The battery carries the "
               "load until it is back."},
    /* 389 */ {"cockpit:annunciators:ann_fuel_press.png", 1,
               "Fuel pressure. This light comes on when the fuel pressure is low. Turn on the electric "
               "fuel pump."},
    /* 390 */ {"cockpit:annunciators:ann_oil_press.png", 1,
               "Oil pressure. This light comes on when the oil pressure is low. Watch the engine closely"
               " and be ready to shut it down."},
    /* 391 */ {"cockpit:annunciators:ann_oil_temp.png", 1,
               "Oil temperature. This light comes on when the oil is too hot."},
    /* 392 */ {"cockpit:annunciators:ann_auto_ignition.png", 1,
               "Auto-ignition. This light comes on while the igniters are lit by the automatic system."},
    /* 393 */ {"cockpit:annunciators:ann_chip_detect.png", 1,
               "Chip detector. This light comes on when metal chips are found in the oil, a sign the "
               "engine or transmission is coming apart. Land as soon as possible."},
    /* 394 */ {"cockpit:annunciators:ann_engine_fire.png", 1,
               "Engine fire. This light comes on when a fire is detected in an engine. Shut that engine "
               "down and use the fire extinguisher."},
    /* 395 */ {"cockpit:pressurization:bleed_air.png", 0,
               "Bleed air. This selector chooses where the air that pressurizes the cabin comes from: "
               "the engines, the APU, or none."},
    /* 396 */ {"cockpit:pressurization:press_test.png", 0,
               "Pressurization test. Press this button to test the pressurization system."},
    /* 397 */ {"cockpit:pressurization:set_cabin_alt.png", 0,
               "Cabin altitude select. Turn this knob to set the altitude the cabin is pressurized to."},
    /* 398 */ {"cockpit:pressurization:set_vvi.png", 0,
               "Cabin rate select. Turn this knob to set how fast the cabin pressure may change, so your"
               " passengers' ears are comfortable."},
    /* 399 */ {"cockpit:pressurization:cabin_alt.png", 0,
               "Cabin altitude. This shows the pressure altitude inside the cabin. Above about ten "
               "thousand feet the crew needs oxygen."},
    /* 400 */ {"cockpit:pressurization:cabin_vvi.png", 0,
               "Cabin rate. This shows how fast the cabin altitude is climbing or descending."},
    /* 401 */ {"cockpit:pressurization:cabin_combo.png", 0,
               "Cabin altitude and pressure. This gauge shows the cabin altitude and the pressure "
               "difference between the cabin and the outside air."},
    /* 402 */ {"cockpit:buttons:rockets:roc_pos_lon.png", 0,
               "Forward thrusters. Press this button to fire the thrusters that push the craft forward."},
    /* 403 */ {"cockpit:buttons:rockets:roc_neg_lon.png", 0,
               "Aft thrusters. Press this button to fire the thrusters that push the craft backward."},
    /* 404 */ {"cockpit:buttons:rockets:roc_pos_lat.png", 0,
               "Right thrusters. Press this button to fire the thrusters that push the craft to the "
               "right."},
    /* 405 */ {"cockpit:buttons:rockets:roc_neg_lat.png", 0,
               "Left thrusters. Press this button to fire the thrusters that push the craft to the left."},
    /* 406 */ {"cockpit:buttons:rockets:roc_pos_vrt.png", 0,
               "Up thrusters. Press this button to fire the thrusters that push the craft up."},
    /* 407 */ {"cockpit:buttons:rockets:roc_neg_vrt.png", 0,
               "Down thrusters. Press this button to fire the thrusters that push the craft down."},
    /* 408 */ {"cockpit:fuel:fuel_linear_GA.png", 1,
               "Fuel quantity. This shows how much fuel is left in the selected tank. Don't trust it "
               "blindly: check the time you have flown and the fuel flow too."},
    /* 409 */ {"cockpit:fuel:fuel_round_GA.png", 1,
               "Fuel quantity. This shows how much fuel is left in the selected tank. Don't trust it "
               "blindly: check the time you have flown and the fuel flow too."},
    /* 410 */ {"cockpit:fuel:Fuel_Round_twin_GA.png", 1,
               "Fuel quantity, two tanks. This gauge shows how much fuel is left in the left and right "
               "tanks."},
    /* 411 */ {"cockpit:fuel:fuel_dig_GA.png", 1,
               "Fuel quantity. This shows how much fuel is left in the selected tank. Don't trust it "
               "blindly: check the time you have flown and the fuel flow too."},
    /* 412 */ {"cockpit:supplement:thermo_digital.png", 1,
               "Outside air temperature. This read-out shows the temperature of the air around the "
               "plane. Watch for temperatures near freezing when you are in visible moisture: that is "
               "when ice forms."},
    /* 413 */ {"cockpit:supplement:thermo_linear_C.png", 1,
               "Outside air temperature, Celsius. This thermometer shows the temperature of the air "
               "around the plane in degrees Celsius. Watch for ice when it reads near freezing in cloud "
               "or rain."},
    /* 414 */ {"cockpit:supplement:thermo_linear_F.png", 1,
               "Outside air temperature, Fahrenheit. This thermometer shows the temperature of the air "
               "around the plane in degrees Fahrenheit. Watch for ice when it reads near freezing in "
               "cloud or rain."},
    /* 415 */ {"cockpit:autopilot:autopilot select:EFIS_disp_ALT.png", 1,
               "Selected altitude. This read-out shows the altitude set for the autopilot."},
    /* 416 */ {"cockpit:autopilot:autopilot select:EFIS_disp_VVI.png", 1,
               "Selected vertical speed. This read-out shows the vertical speed set for the autopilot."},
    /* 417 */ {"cockpit:autopilot:autopilot select:EFIS_disp_SPD.png", 1,
               "Selected speed. This read-out shows the airspeed set for the autothrottle."},
    /* 418 */ {"cockpit:autopilot:autopilot select:EFIS_disp_HDG.png", 1,
               "Selected heading. This read-out shows the heading set for the autopilot."},
    /* 419 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_ATR.png", 1,
               "Autothrottle light. This light shows that the autopilot's autothrottle is engaged, or "
               "flashes while it is armed."},
    /* 420 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_HDG.png", 1,
               "Heading light. This light shows that the autopilot's heading mode is engaged, or flashes"
               " while it is armed."},
    /* 421 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_LOC.png", 1,
               "Localizer light. This light shows that the autopilot's localizer mode is engaged, or "
               "flashes while it is armed."},
    /* 422 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_ALT.png", 1,
               "Altitude hold light. This light shows that the autopilot's altitude hold is engaged, or "
               "flashes while it is armed."},
    /* 423 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_VVI.png", 1,
               "Vertical speed light. This light shows that the autopilot's vertical speed mode is "
               "engaged, or flashes while it is armed."},
    /* 424 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_GS.png", 1,
               "Glide slope light. This light shows that the autopilot's glide slope mode is engaged, or"
               " flashes while it is armed."},
    /* 425 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_BC.png", 1,
               "Back course light. This light shows that the autopilot's back course mode is engaged, or"
               " flashes while it is armed."},
    /* 426 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_LCA.png", 1,
               "Level change light. This light shows that the autopilot's level change mode is engaged, "
               "or flashes while it is armed."},
    /* 427 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_SYN.png", 1,
               "Pitch sync light. This light shows that the autopilot's pitch sync is engaged, or "
               "flashes while it is armed."},
    /* 428 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_ASI.png", 1,
               "Airspeed hold light. This light shows that the autopilot's airspeed hold is engaged, or "
               "flashes while it is armed."},
    /* 429 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_winglev.png", 1,
               "Wing leveler light. This light shows that the autopilot's wing leveler is engaged, or "
               "flashes while it is armed."},
    /* 430 */ {"cockpit:autopilot:autopilot select:ott_sel_SPD.png", 0,
               "Speed select. Turn this knob to set the airspeed the autothrottle holds."},
    /* 431 */ {"cockpit:autopilot:autopilot select:ott_sel_HDG.png", 0,
               "Heading select. Turn this knob to set the heading the autopilot flies in heading mode. "
               "The heading bug on your HSI moves with it."},
    /* 432 */ {"cockpit:autopilot:autopilot select:ott_sel_ALT.png", 0,
               "Altitude select. Turn this knob to set the altitude the autopilot climbs or descends to "
               "and then holds."},
    /* 433 */ {"cockpit:autopilot:autopilot select:ott_sel_VVI.png", 0,
               "Vertical speed select. Turn this knob to set the rate of climb or descent the autopilot "
               "holds."},
    /* 434 */ {"cockpit:autopilot:autopilot select:ott_disp_SPD.png", 0,
               "Speed display. This window shows the airspeed set for the autothrottle."},
    /* 435 */ {"cockpit:autopilot:autopilot select:ott_disp_HDG.png", 0,
               "Heading display. This window shows the heading set for the autopilot."},
    /* 436 */ {"cockpit:autopilot:autopilot select:ott_disp_ALT.png", 0,
               "Altitude display. This window shows the altitude set for the autopilot."},
    /* 437 */ {"cockpit:autopilot:autopilot select:ott_disp_VVI.png", 0,
               "Vertical speed display. This window shows the vertical speed set for the autopilot."},
    /* 438 */ {"cockpit:autopilot:autopilot select:ott_seldisp_SPD.png", 1,
               "Speed select and display. Turn this knob to set the airspeed the autothrottle holds; the"
               " window shows it."},
    /* 439 */ {"cockpit:autopilot:autopilot select:ott_seldisp_HDG.png", 1,
               "Heading select and display. Turn this knob to set the heading the autopilot flies; the "
               "window shows it."},
    /* 440 */ {"cockpit:autopilot:autopilot select:ott_seldisp_ALT.png", 1,
               "Altitude select and display. Turn this knob to set the altitude the autopilot goes to "
               "and holds; the window shows it."},
    /* 441 */ {"cockpit:autopilot:autopilot select:ott_seldisp_VVI.png", 1,
               "Vertical speed select and display. Turn this knob to set the rate of climb or descent "
               "the autopilot holds; the window shows it."},
    /* 442 */ {"cockpit:autopilot:autopilot select:ott_sel_SPD_HM.png", 0,
               "Speed select. Turn this knob to set the airspeed the autothrottle holds."},
    /* 443 */ {"cockpit:autopilot:autopilot select:ott_sel_HDG_HM.png", 0,
               "Heading select. Turn this knob to set the heading the autopilot flies in heading mode. "
               "The heading bug on your HSI moves with it."},
    /* 444 */ {"cockpit:autopilot:autopilot select:ott_sel_ALT_HM.png", 0,
               "Altitude select. Turn this knob to set the altitude the autopilot climbs or descends to "
               "and then holds."},
    /* 445 */ {"cockpit:autopilot:autopilot select:ott_sel_VVI_HM.png", 0,
               "Vertical speed select. Turn this knob to set the rate of climb or descent the autopilot "
               "holds."},
    /* 446 */ {"cockpit:autopilot:autopilot engage:ott_ATR_eng_GA.png", 1,
               "Autothrottle. Press this button to engage the autothrottle. The throttles move by "
               "themselves to hold the speed you selected."},
    /* 447 */ {"cockpit:autopilot:autopilot engage:ott_ATR_eng_BC.png", 1,
               "Autothrottle. Press this button to engage the autothrottle. The throttles move by "
               "themselves to hold the speed you selected."},
    /* 448 */ {"cockpit:autopilot:autopilot engage:ott_ATR_eng_HM.png", 1,
               "Autothrottle. Press this button to engage the autothrottle. The throttles move by "
               "themselves to hold the speed you selected."},
    /* 449 */ {"cockpit:autopilot:autopilot engage:ott_HDG_eng_GA.png", 1,
               "Heading. Press this button to engage the heading mode. The autopilot turns to and holds "
               "the heading you selected."},
    /* 450 */ {"cockpit:autopilot:autopilot engage:ott_HDG_eng_BC.png", 1,
               "Heading. Press this button to engage the heading mode. The autopilot turns to and holds "
               "the heading you selected."},
    /* 451 */ {"cockpit:autopilot:autopilot engage:ott_HDG_eng_HM.png", 1,
               "Heading. Press this button to engage the heading mode. The autopilot turns to and holds "
               "the heading you selected."},
    /* 452 */ {"cockpit:autopilot:autopilot engage:ott_LOC_eng_GA.png", 1,
               "Localizer. Press this button to engage the localizer mode. The autopilot turns onto the "
               "localizer or VOR course and tracks it."},
    /* 453 */ {"cockpit:autopilot:autopilot engage:ott_LOC_eng_BC.png", 1,
               "Localizer. Press this button to engage the localizer mode. The autopilot turns onto the "
               "localizer or VOR course and tracks it."},
    /* 454 */ {"cockpit:autopilot:autopilot engage:ott_LOC_eng_HM.png", 1,
               "Localizer. Press this button to engage the localizer mode. The autopilot turns onto the "
               "localizer or VOR course and tracks it."},
    /* 455 */ {"cockpit:autopilot:autopilot engage:ott_ALT_eng_GA.png", 1,
               "Altitude hold. Press this button to engage the altitude hold. The autopilot holds your "
               "present altitude, or levels off at the selected one."},
    /* 456 */ {"cockpit:autopilot:autopilot engage:ott_ALT_eng_BC.png", 1,
               "Altitude hold. Press this button to engage the altitude hold. The autopilot holds your "
               "present altitude, or levels off at the selected one."},
    /* 457 */ {"cockpit:autopilot:autopilot engage:ott_ALT_eng_HM.png", 1,
               "Altitude hold. Press this button to engage the altitude hold. The autopilot holds your "
               "present altitude, or levels off at the selected one."},
    /* 458 */ {"cockpit:autopilot:autopilot engage:ott_VVI_eng_GA.png", 1,
               "Vertical speed. Press this button to engage the vertical speed mode. The autopilot "
               "climbs or descends at the vertical speed you selected."},
    /* 459 */ {"cockpit:autopilot:autopilot engage:ott_VVI_eng_BC.png", 1,
               "Vertical speed. Press this button to engage the vertical speed mode. The autopilot "
               "climbs or descends at the vertical speed you selected."},
    /* 460 */ {"cockpit:autopilot:autopilot engage:ott_VVI_eng_HM.png", 1,
               "Vertical speed. Press this button to engage the vertical speed mode. The autopilot "
               "climbs or descends at the vertical speed you selected."},
    /* 461 */ {"cockpit:autopilot:autopilot engage:ott_GS_eng_GA.png", 1,
               "Glide slope. Press this button to engage the glide slope mode. The autopilot follows the"
               " glide slope down to the runway once it is captured."},
    /* 462 */ {"cockpit:autopilot:autopilot engage:ott_GS_eng_BC.png", 1,
               "Glide slope. Press this button to engage the glide slope mode. The autopilot follows the"
               " glide slope down to the runway once it is captured."},
    /* 463 */ {"cockpit:autopilot:autopilot engage:ott_GS_eng_HM.png", 1,
               "Glide slope. Press this button to engage the glide slope mode. The autopilot follows the"
               " glide slope down to the runway once it is captured."},
    /* 464 */ {"cockpit:autopilot:autopilot engage:ott_BC_eng_GA.png", 1,
               "Back course. Press this button to engage the back course mode. The autopilot tracks the "
               "localizer backwards, for an approach from the far end."},
    /* 465 */ {"cockpit:autopilot:autopilot engage:ott_BC_eng_BC.png", 1,
               "Back course. Press this button to engage the back course mode. The autopilot tracks the "
               "localizer backwards, for an approach from the far end."},
    /* 466 */ {"cockpit:autopilot:autopilot engage:ott_BC_eng_HM.png", 1,
               "Back course. Press this button to engage the back course mode. The autopilot tracks the "
               "localizer backwards, for an approach from the far end."},
    /* 467 */ {"cockpit:autopilot:autopilot engage:ott_LCA_eng_GA.png", 1,
               "Level change. Press this button to engage the level change mode. The autopilot climbs or"
               " descends to the selected altitude, holding your airspeed with the pitch."},
    /* 468 */ {"cockpit:autopilot:autopilot engage:ott_LCA_eng_BC.png", 1,
               "Level change. Press this button to engage the level change mode. The autopilot climbs or"
               " descends to the selected altitude, holding your airspeed with the pitch."},
    /* 469 */ {"cockpit:autopilot:autopilot engage:ott_LCA_eng_HM.png", 1,
               "Level change. Press this button to engage the level change mode. The autopilot climbs or"
               " descends to the selected altitude, holding your airspeed with the pitch."},
    /* 470 */ {"cockpit:autopilot:autopilot engage:ott_SYN_eng_GA.png", 1,
               "Pitch sync. Press this button to engage the pitch sync. Press it to make the autopilot "
               "hold the pitch you are flying now."},
    /* 471 */ {"cockpit:autopilot:autopilot engage:ott_SYN_eng_BC.png", 1,
               "Pitch sync. Press this button to engage the pitch sync. Press it to make the autopilot "
               "hold the pitch you are flying now."},
    /* 472 */ {"cockpit:autopilot:autopilot engage:ott_SYN_eng_HM.png", 1,
               "Pitch sync. Press this button to engage the pitch sync. Press it to make the autopilot "
               "hold the pitch you are flying now."},
    /* 473 */ {"cockpit:autopilot:autopilot engage:ott_winglev_eng_GA.png", 1,
               "Wing leveler. Press this button to engage the wing leveler. The autopilot keeps the "
               "wings level and nothing more."},
    /* 474 */ {"cockpit:autopilot:autopilot engage:ott_winglev_eng_BC.png", 1,
               "Wing leveler. Press this button to engage the wing leveler. The autopilot keeps the "
               "wings level and nothing more."},
    /* 475 */ {"cockpit:autopilot:autopilot engage:ott_winglev_eng_HM.png", 1,
               "Wing leveler. Press this button to engage the wing leveler. The autopilot keeps the "
               "wings level and nothing more."},
    /* 476 */ {"cockpit:autopilot:autopilot engage:ott_ASI_eng_GA.png", 1,
               "Airspeed hold. Press this button to engage the airspeed hold. The autopilot holds your "
               "airspeed with the pitch."},
    /* 477 */ {"cockpit:autopilot:autopilot engage:ott_ASI_eng_BC.png", 1,
               "Airspeed hold. Press this button to engage the airspeed hold. The autopilot holds your "
               "airspeed with the pitch."},
    /* 478 */ {"cockpit:autopilot:autopilot engage:ott_ASI_eng_HM.png", 1,
               "Airspeed hold. Press this button to engage the airspeed hold. The autopilot holds your "
               "airspeed with the pitch."},
    /* 479 */ {"cockpit:HUD:HUD.png", 1,
               "Heads-up display. The heads-up display superimposes critical flight data over your field"
               " of view, allowing you to monitor the instruments without taking your eyes off your "
               "forward view."},
    /* 480 */ {"cockpit:HUD:HUD_horizon.png", 1,
               "HUD horizon. This draws the horizon and the pitch ladder over your view of the world."},
    /* 481 */ {"cockpit:HUD:HUD_airspeed.png", 1,
               "HUD airspeed. This shows your airspeed in the heads-up display."},
    /* 482 */ {"cockpit:HUD:HUD_altitude.png", 1,
               "HUD altitude. This shows your altitude in the heads-up display."},
    /* 483 */ {"cockpit:HUD:HUD_hsi_round.png", 1,
               "HUD heading. This shows your heading and course in the heads-up display."},
    /* 484 */ {"cockpit:HUD:HUD_hsi_tape.png", 1,
               "HUD heading. This shows your heading and course in the heads-up display."},
    /* 485 */ {"cockpit:HUD:HUD_LNAV_localizer.png", 1,
               "HUD lateral guidance. This shows your deviation from the localizer or course in the "
               "heads-up display."},
    /* 486 */ {"cockpit:HUD:HUD_VNAV_glideslope.png", 1,
               "HUD vertical guidance. This shows your deviation from the glide slope in the heads-up "
               "display."},
    /* 487 */ {"cockpit:HUD:HUD_asi_trend.png", 1,
               "HUD airspeed trend. This shows where your airspeed will be in a few seconds."},
    /* 488 */ {"cockpit:HUD:HUD_groundspeed.png", 1,
               "HUD groundspeed. This shows your speed over the ground in the heads-up display."},
    /* 489 */ {"cockpit:HUD:HUD_machnumber.png", 1,
               "HUD Mach number. This shows your Mach number in the heads-up display."},
    /* 490 */ {"cockpit:HUD:HUD_baro.png", 1,
               "HUD altimeter setting. This shows the barometric setting in the heads-up display."},
    /* 491 */ {"cockpit:HUD:HUD_radioalt.png", 1,
               "HUD radio altitude. This shows your height above the ground in the heads-up display."},
    /* 492 */ {"cockpit:HUD:HUD_vvi_dig.png", 1,
               "HUD vertical speed. This shows your rate of climb or descent in the heads-up display."},
    /* 493 */ {"cockpit:HUD:HUD_wind.png", 1,
               "HUD wind. This shows the wind in the heads-up display."},
    /* 494 */ {"cockpit:HUD:HUD_mins.png", 1,
               "HUD minimums. This shows the approach minimums you have set in the heads-up display."},
    /* 495 */ {"cockpit:HUD:HUD_marker_O.png", 1,
               "HUD marker. This flashes in the heads-up display as you pass a marker beacon."},
    /* 496 */ {"cockpit:HUD:HUD_marker_M.png", 1,
               "HUD marker. This flashes in the heads-up display as you pass a marker beacon."},
    /* 497 */ {"cockpit:HUD:HUD_marker_I.png", 1,
               "HUD marker. This flashes in the heads-up display as you pass a marker beacon."},
    /* 498 */ {"cockpit:HUD:HUD_HSI_source_ann.png", 1,
               "HUD navigation source. This shows which receiver drives the guidance in the heads-up "
               "display."},
    /* 499 */ {"cockpit:standard six:airspeed:asi_adap_GA.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 500 */ {"cockpit:standard six:airspeed:asi_adap_GA_dig.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 501 */ {"cockpit:standard six:airspeed:asi_adap_BC.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 502 */ {"cockpit:standard six:airspeed:asi_adap_BC_dig.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 503 */ {"cockpit:standard six:airspeed:asi_adap_HM.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 504 */ {"cockpit:standard six:airspeed:asi_adap_HM_dig.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 505 */ {"cockpit:standard six:airspeed:asi_preset_GA_200.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 506 */ {"cockpit:standard six:airspeed:asi_preset_GA_300.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 507 */ {"cockpit:standard six:airspeed:asi_preset_BC.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 508 */ {"cockpit:standard six:airspeed:asi_preset_BC_dig.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 509 */ {"cockpit:standard six:airspeed:asi_preset_HM.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 510 */ {"cockpit:standard six:airspeed:asi_preset_HM_dig.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 511 */ {"cockpit:standard six:airspeed:ASI_preset_HM_small.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 512 */ {"cockpit:standard six:airspeed:ASI_Linear.png", 1,
               "Airspeed indicator. The airspeed indicator gets its reading from air pressure in the "
               "pitot tube. At higher altitudes, the lower air density gives a lower reading for the "
               "same true airspeed. The indicated airspeed accurately represents the plane's aerodynamic"
               " effectiveness."},
    /* 513 */ {"cockpit:standard six:airspeed:mach_round.png", 1,
               "Mach meter. This shows your speed as a fraction of the speed of sound. High up, the Mach"
               " limit comes before the airspeed limit."},
    /* 514 */ {"cockpit:standard six:airspeed:Mach_linear.png", 1,
               "Mach meter. This shows your speed as a fraction of the speed of sound. High up, the Mach"
               " limit comes before the airspeed limit."},
    /* 515 */ {"cockpit:standard six:airspeed:Mach_display_HM.png", 1,
               "Mach meter. This shows your speed as a fraction of the speed of sound. High up, the Mach"
               " limit comes before the airspeed limit."},
    /* 516 */ {"cockpit:standard six:airspeed:Mach_display_BC.png", 1,
               "Mach meter. This shows your speed as a fraction of the speed of sound. High up, the Mach"
               " limit comes before the airspeed limit."},
    /* 517 */ {"cockpit:standard six:airspeed:AOA_round.png", 1,
               "Angle of attack. This shows the angle between the wing and the air flowing past it. The "
               "wing stalls at a fixed angle of attack whatever your speed or weight, so it is the best "
               "guide to how close you are to the stall."},
    /* 518 */ {"cockpit:standard six:airspeed:AOA_linear.png", 1,
               "Angle of attack. This shows the angle between the wing and the air flowing past it. The "
               "wing stalls at a fixed angle of attack whatever your speed or weight, so it is the best "
               "guide to how close you are to the stall."},
    /* 519 */ {"cockpit:standard six:airspeed:AOA_cue.png", 1,
               "Angle-of-attack cue. These lights show whether your angle of attack is high, right on, "
               "or low for the approach."},
    /* 520 */ {"cockpit:standard six:artificial horizons:horizon_Glass_GA.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 521 */ {"cockpit:standard six:artificial horizons:horizon_Glass_BC.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 522 */ {"cockpit:standard six:artificial horizons:horizon_Glass_HM.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 523 */ {"cockpit:standard six:artificial horizons:horizon_GA_vac.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 524 */ {"cockpit:standard six:artificial horizons:horizon_GA_vac_adj.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 525 */ {"cockpit:standard six:artificial horizons:horizon_GA_vac_flag.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 526 */ {"cockpit:standard six:artificial horizons:horizon_GA_vac_flag_adj.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 527 */ {"cockpit:standard six:artificial horizons:horizon_GA_elec_flag.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 528 */ {"cockpit:standard six:artificial horizons:horizon_GA_elec_flag_adj.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 529 */ {"cockpit:standard six:artificial horizons:horizon_small.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 530 */ {"cockpit:standard six:artificial horizons:horizon_small_adj.png", 1,
               "Artificial horizon. This shows the plane's pitch and bank against the horizon, driven by"
               " a gyro. It is your main instrument when you can't see outside. A flag shows when the "
               "gyro has lost its power."},
    /* 531 */ {"cockpit:standard six:artificial horizons:all_attitude.png", 1,
               "All-attitude indicator. This ball shows your pitch, bank and heading in any attitude, "
               "even upside down."},
    /* 532 */ {"cockpit:standard six:artificial horizons:world.png", 1,
               "Attitude ball. This sphere shows the plane's attitude relative to the earth in every "
               "direction."},
    /* 533 */ {"cockpit:standard six:altimeters:alt_GA.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 534 */ {"cockpit:standard six:altimeters:alt_BC.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 535 */ {"cockpit:standard six:altimeters:alt_HM.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 536 */ {"cockpit:standard six:altimeters:alt_GA_dig.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 537 */ {"cockpit:standard six:altimeters:alt_BC_dig.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 538 */ {"cockpit:standard six:altimeters:alt_HM_dig.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 539 */ {"cockpit:standard six:altimeters:alt_HM_small.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 540 */ {"cockpit:standard six:altimeters:alt_HM_small_dig.png", 1,
               "Altimeter. This shows your altitude above sea level from the outside air pressure. Set "
               "the local barometric pressure with the knob, or it will read wrong as the weather "
               "changes."},
    /* 541 */ {"cockpit:standard six:altimeters:alt_ias_combo.png", 1,
               "Altitude and airspeed. This display shows both your altitude and your airspeed."},
    /* 542 */ {"cockpit:standard six:altimeters:alt_Linear.png", 1,
               "Altimeter tape. This tape shows your altitude above sea level."},
    /* 543 */ {"cockpit:standard six:altimeters:radioalt_round.png", 1,
               "Radio altimeter. This shows your height above the ground directly below you, measured by"
               " radar. It only reads in the last few thousand feet."},
    /* 544 */ {"cockpit:standard six:altimeters:radioalt_linear.png", 1,
               "Radio altimeter. This shows your height above the ground directly below you, measured by"
               " radar. It only reads in the last few thousand feet."},
    /* 545 */ {"cockpit:standard six:altimeters:radioalt_dig.png", 1,
               "Radio altimeter. This shows your height above the ground directly below you, measured by"
               " radar. It only reads in the last few thousand feet."},
    /* 546 */ {"cockpit:standard six:turn slip:turn.png", 1,
               "Turn coordinator. This shows how fast you are turning. Line the wing up with the mark "
               "for a standard-rate turn, which takes two minutes for a full circle."},
    /* 547 */ {"cockpit:standard six:turn slip:needle.png", 1,
               "Turn needle. This needle shows how fast your heading is changing. A one-needle-width "
               "deflection is a standard-rate turn."},
    /* 548 */ {"cockpit:standard six:turn slip:slip_GA.png", 1,
               "Slip indicator. The ball shows whether the plane is flying straight through the air. "
               "Step on the rudder pedal on the side the ball has moved to, to center it."},
    /* 549 */ {"cockpit:standard six:turn slip:slip_BC.png", 1,
               "Slip indicator. The ball shows whether the plane is flying straight through the air. "
               "Step on the rudder pedal on the side the ball has moved to, to center it."},
    /* 550 */ {"cockpit:standard six:turn slip:slip_HM.png", 1,
               "Slip indicator. The ball shows whether the plane is flying straight through the air. "
               "Step on the rudder pedal on the side the ball has moved to, to center it."},
    /* 551 */ {"cockpit:compass:compass_GA.png", 1,
               "Compass. The oldest navigational instrument known to man (other than the stars). "
               "Remember that G forces affect the compass; it only reads correctly when you're flying "
               "level."},
    /* 552 */ {"cockpit:compass:compass_BC.png", 1,
               "Compass. The oldest navigational instrument known to man (other than the stars). "
               "Remember that G forces affect the compass; it only reads correctly when you're flying "
               "level."},
    /* 553 */ {"cockpit:compass:compass_HM.png", 1,
               "Compass. The oldest navigational instrument known to man (other than the stars). "
               "Remember that G forces affect the compass; it only reads correctly when you're flying "
               "level."},
    /* 554 */ {"cockpit:standard six:DGs:DG.png", 1,
               "Directional gyro. This shows your heading, driven by a gyro that doesn't swing in turns "
               "the way the compass does. It drifts, so set it to the compass every fifteen minutes."},
    /* 555 */ {"cockpit:standard six:DGs:DG_SYN.png", 1,
               "Directional gyro. This shows your heading, driven by a gyro that doesn't swing in turns "
               "the way the compass does. It drifts, so set it to the compass every fifteen minutes."},
    /* 556 */ {"cockpit:standard six:DGs:DG_HDG_SYN.png", 1,
               "Directional gyro. This shows your heading, driven by a gyro that doesn't swing in turns "
               "the way the compass does. It drifts, so set it to the compass every fifteen minutes."},
    /* 557 */ {"cockpit:standard six:HSIs:HSI_1_GA.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 558 */ {"cockpit:standard six:HSIs:HSI_1_BC.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 559 */ {"cockpit:standard six:HSIs:HSI_1_HM.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 560 */ {"cockpit:standard six:HSIs:HSI_2_GA.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 561 */ {"cockpit:standard six:HSIs:HSI_2_BC.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 562 */ {"cockpit:standard six:HSIs:HSI_2_HM.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 563 */ {"cockpit:standard six:HSIs:HSI_12GPS_GA.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 564 */ {"cockpit:standard six:HSIs:HSI_12GPS_BC.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 565 */ {"cockpit:standard six:HSIs:HSI_12GPS_HM.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 566 */ {"cockpit:standard six:HSIs:HSI_glass_GA.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 567 */ {"cockpit:standard six:HSIs:HSI_glass_BC.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 568 */ {"cockpit:standard six:HSIs:HSI_glass_HM.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 569 */ {"cockpit:standard six:HSIs:HSI_glass_Sandel.png", 1,
               "Horizontal situation indicator. This combines the directional gyro with the course "
               "needle of a navigation receiver. Set the course with the knob; the deviation bar shows "
               "where the course lies, seen from above."},
    /* 570 */ {"cockpit:standard six:vertical speed:vvi_adap.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 571 */ {"cockpit:standard six:vertical speed:VVI_2000_GA.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 572 */ {"cockpit:standard six:vertical speed:VVI_3000_GA.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 573 */ {"cockpit:standard six:vertical speed:VVI_2000_BC.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 574 */ {"cockpit:standard six:vertical speed:VVI_5000_BC.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 575 */ {"cockpit:standard six:vertical speed:VVI_6000_BC.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 576 */ {"cockpit:standard six:vertical speed:VVI_2000_HM.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 577 */ {"cockpit:standard six:vertical speed:VVI_5000_HM.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 578 */ {"cockpit:standard six:vertical speed:VVI_6000_HM.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 579 */ {"cockpit:standard six:vertical speed:VVI_6000_HM_small.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 580 */ {"cockpit:standard six:vertical speed:VVI_Linear.png", 1,
               "Vertical speed indicator. This shows how fast you are climbing or descending, in feet "
               "per minute. It lags a few seconds behind the plane."},
    /* 581 */ {"cockpit:nav displays:VORs:VOR_1.png", 1,
               "VOR 1 indicator. This shows your position relative to the course set on NAV 1. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 582 */ {"cockpit:nav displays:VORs:VOR_2.png", 1,
               "VOR 2 indicator. This shows your position relative to the course set on NAV 2. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 583 */ {"cockpit:nav displays:VORs:VOR_1_OBS.png", 1,
               "VOR 1 indicator. This shows your position relative to the course set on NAV 1. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 584 */ {"cockpit:nav displays:VORs:VOR_2_OBS.png", 1,
               "VOR 2 indicator. This shows your position relative to the course set on NAV 2. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 585 */ {"cockpit:nav displays:VORs:VOR_1_OBS_wiper_LOC.png", 1,
               "VOR 1 indicator. This shows your position relative to the course set on NAV 1. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 586 */ {"cockpit:nav displays:VORs:VOR_2_OBS_wiper_LOC.png", 1,
               "VOR 2 indicator. This shows your position relative to the course set on NAV 2. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 587 */ {"cockpit:nav displays:VORs:VOR_1_OBS_wiper.png", 1,
               "VOR 1 indicator. This shows your position relative to the course set on NAV 1. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 588 */ {"cockpit:nav displays:VORs:VOR_2_OBS_wiper.png", 1,
               "VOR 2 indicator. This shows your position relative to the course set on NAV 2. Turn the "
               "knob to set the course; the needle shows which way to fly to get back on it, and the "
               "flag shows TO or FROM."},
    /* 589 */ {"cockpit:nav displays:DMEs:DME1_dig.png", 1,
               "DME 1. This shows the distance to the station tuned on NAV 1."},
    /* 590 */ {"cockpit:nav displays:DMEs:DME2_dig.png", 1,
               "DME 2. This shows the distance to the station tuned on NAV 2."},
    /* 591 */ {"cockpit:nav displays:DMEs:DME1_disp.png", 1,
               "DME 1. This shows the distance to the station tuned on NAV 1."},
    /* 592 */ {"cockpit:nav displays:DMEs:DME2_disp.png", 1,
               "DME 2. This shows the distance to the station tuned on NAV 2."},
    /* 593 */ {"cockpit:nav displays:ADFs:ADF_conven1_GA.png", 1,
               "ADF 1 indicator. The needle points to the station tuned on ADF 1."},
    /* 594 */ {"cockpit:nav displays:ADFs:ADF_conven2_GA.png", 1,
               "ADF 2 indicator. The needle points to the station tuned on ADF 2."},
    /* 595 */ {"cockpit:nav displays:ADFs:ADF_conven12_GA.png", 1,
               "ADF indicator. The two needles point to the stations tuned on ADF 1 and ADF 2."},
    /* 596 */ {"cockpit:nav displays:ADFs:ADF_slaved1_GA.png", 1,
               "ADF 1 indicator. The needle points to the station tuned on ADF 1."},
    /* 597 */ {"cockpit:nav displays:ADFs:ADF_slaved1_BC.png", 1,
               "ADF 1 indicator. The needle points to the station tuned on ADF 1."},
    /* 598 */ {"cockpit:nav displays:ADFs:ADF_slaved1_HM.png", 1,
               "ADF 1 indicator. The needle points to the station tuned on ADF 1."},
    /* 599 */ {"cockpit:nav displays:ADFs:ADF_slaved2_GA.png", 1,
               "ADF 2 indicator. The needle points to the station tuned on ADF 2."},
    /* 600 */ {"cockpit:nav displays:ADFs:ADF_slaved2_BC.png", 1,
               "ADF 2 indicator. The needle points to the station tuned on ADF 2."},
    /* 601 */ {"cockpit:nav displays:ADFs:ADF_slaved2_HM.png", 1,
               "ADF 2 indicator. The needle points to the station tuned on ADF 2."},
    /* 602 */ {"cockpit:nav displays:ADFs:ADF_slaved12_GA.png", 1,
               "ADF indicator. The two needles point to the stations tuned on ADF 1 and ADF 2."},
    /* 603 */ {"cockpit:nav displays:ADFs:ADF_slaved12_BC.png", 1,
               "ADF indicator. The two needles point to the stations tuned on ADF 1 and ADF 2."},
    /* 604 */ {"cockpit:nav displays:ADFs:ADF_slaved12_HM.png", 1,
               "ADF indicator. The two needles point to the stations tuned on ADF 1 and ADF 2."},
    /* 605 */ {"cockpit:nav displays:RMIs:RMI_SEL_GA.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "stations you select, so you can read the bearing to each directly."},
    /* 606 */ {"cockpit:nav displays:RMIs:RMI_SEL_BC.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "stations you select, so you can read the bearing to each directly."},
    /* 607 */ {"cockpit:nav displays:RMIs:RMI_SEL_HM.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "stations you select, so you can read the bearing to each directly."},
    /* 608 */ {"cockpit:nav displays:RMIs:RMI_N12_GA.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the two needles point to "
               "the VORs tuned on NAV 1 and NAV 2."},
    /* 609 */ {"cockpit:nav displays:RMIs:RMI_N12_BC.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the two needles point to "
               "the VORs tuned on NAV 1 and NAV 2."},
    /* 610 */ {"cockpit:nav displays:RMIs:RMI_N12_HM.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the two needles point to "
               "the VORs tuned on NAV 1 and NAV 2."},
    /* 611 */ {"cockpit:nav displays:RMIs:RMI_NADF12_GA.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "VORs or the ADF stations, as you select them."},
    /* 612 */ {"cockpit:nav displays:RMIs:RMI_NADF12_BC.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "VORs or the ADF stations, as you select them."},
    /* 613 */ {"cockpit:nav displays:RMIs:RMI_NADF12_HM.png", 1,
               "Radio magnetic indicator. The card turns with your heading and the needles point to the "
               "VORs or the ADF stations, as you select them."},
    /* 614 */ {"cockpit:supplement:gmeter_round.png", 0,
               "G-meter. This shows the load factor you are pulling, in G. Keep it inside the plane's "
               "limits; pulling too hard can bend the airframe."},
    /* 615 */ {"cockpit:supplement:gmeter_linear.png", 0,
               "G-meter. This shows the load factor you are pulling, in G. Keep it inside the plane's "
               "limits; pulling too hard can bend the airframe."},
    /* 616 */ {"cockpit:supplement:totalenergy_inc.png", 1,
               "Total-energy variometer. This shows whether the plane is gaining or losing total energy,"
               " height and speed together, so a glider pilot can tell rising air from a simple pull-up."},
    /* 617 */ {"cockpit:supplement:totalenergy_dec.png", 1,
               "Total-energy variometer. This shows whether the plane is gaining or losing total energy,"
               " height and speed together, so a glider pilot can tell rising air from a simple pull-up."},
    /* 618 */ {"cockpit:supplement:baro_pressure_disp.png", 0,
               "Barometric setting. This shows the altimeter setting you have dialed in. Set it to the "
               "local pressure that air traffic control or the airport weather gives you."},
    /* 619 */ {"cockpit:supplement:baro_pressure_dig.png", 1,
               "Barometric setting. This shows the altimeter setting you have dialed in. Set it to the "
               "local pressure that air traffic control or the airport weather gives you."},
    /* 620 */ {"cockpit:supplement:stormscope.png", 1,
               "Stormscope. This display plots lightning strikes around the plane, showing you where the"
               " thunderstorms are even when you can't see them."},
    /* 621 */ {"cockpit:supplement:stall_GA.png", 1,
               "Stall warning light. This light comes on when the wing is close to stalling. Lower the "
               "nose and add power when you see it."},
    /* 622 */ {"cockpit:supplement:hobbs.png", 0,
               "Hobbs meter. This counts the hours the engine has run. Owners use it to log flight time "
               "and schedule maintenance."},
    /* 623 */ {"cockpit:supplement:Water.png", 1,
               "Water quantity. This shows how much water is left in the tank of a water bomber or in a "
               "water-injection system."},
    /* 624 */ {"cockpit:supplement:Suction_GA.png", 0,
               "Suction gauge. This shows the vacuum that drives the gyro instruments. If it drops out "
               "of the green arc, don't trust the attitude indicator or directional gyro."},
    /* 625 */ {"cockpit:supplement:sync.png", 0,
               "Propeller synchroscope. This disc spins when the propellers turn at different speeds. "
               "Adjust the prop levers until it stands still and the engines beat together."},
    /* 626 */ {"cockpit:autopilot:console_autopilot_GA.png", 0,
               ""},
    /* 627 */ {"cockpit:autopilot:console_autopilot_BC.png", 0,
               ""},
    /* 628 */ {"cockpit:autopilot:console_autopilot_ann.png", 0,
               ""},
    /* 629 */ {"cockpit:annunciators:console_annunciator.png", 0,
               ""},
    /* 630 */ {"cockpit:buttons:but_apu.png", 0,
               "APU. This switch starts and stops the auxiliary power unit, a small turbine that gives "
               "electrical power and bleed air on the ground and for engine starts."},
    /* 631 */ {"cockpit:engine:engine supplement:sqr_hyd_quan.png", 1,
               "Hydraulic quantity. This shows how much fluid is left in the hydraulic system. A falling"
               " level means a leak."},
    /* 632 */ {"cockpit:engine:engine supplement:sqr_hyd_press.png", 1,
               "Hydraulic pressure. This shows the pressure of the hydraulic system that drives the "
               "gear, flaps and controls."},
    /* 633 */ {"cockpit:annunciators:ann_reverse.png", 1,
               "Reverser. This light is on while the thrust reversers are deployed."},
    /* 634 */ {"cockpit:EFIS:EFIS elements supplement:el_ORBITAL_GS.png", 1,
               "Orbital glide slope. This shows the orbiter's deviation from its glide slope on the "
               "approach."},
    /* 635 */ {"cockpit:handles:han_alt_air.png", 0,
               "Alternate air. This handle opens an alternate air source for the engine when the normal "
               "intake is blocked by ice."},
    /* 636 */ {"cockpit:buttons:fuel:but_fuelpump_light.png", 1,
               "Fuel pump. This lighted switch turns on the electric fuel pump and shows when it is "
               "running."},
    /* 637 */ {"cockpit:pressurization:bleed_air_full.png", 0,
               "Bleed air. This selector chooses where the air that pressurizes the cabin comes from: "
               "the engines, the APU, or none."},
    /* 638 */ {"cockpit:pressurization:dump_all_pressure.png", 0,
               "Dump pressure. This switch dumps all the cabin pressure at once, for example to clear "
               "smoke from the cabin."},
    /* 639 */ {"cockpit:pressurization:dump_to_emer_alt.png", 0,
               "Emergency descent. This switch lets the cabin climb to the emergency altitude."},
    /* 640 */ {"cockpit:pressurization:set_aircraft_alt.png", 0,
               "Flight altitude select. Turn this knob to set the altitude you plan to fly at, so the "
               "pressurization schedules the cabin for it."},
    /* 641 */ {"cockpit:autopilot:but_autopilot_source.png", 0,
               "Autopilot source. This switch selects which side's instruments, pilot's or copilot's, "
               "drive the autopilot and flight director."},
    /* 642 */ {"cockpit:standard six:airspeed:AOA_round_bug.png", 1,
               "Angle of attack. This shows the angle between the wing and the air flowing past it. The "
               "wing stalls at a fixed angle of attack whatever your speed or weight, so it is the best "
               "guide to how close you are to the stall."},
    /* 643 */ {"cockpit:de-ice:pitot_heat_copilot.png", 0,
               "Copilot's pitot heat. This switch heats the copilot's pitot tube, which feeds the "
               "instruments on the right side."},
    /* 644 */ {"cockpit:de-ice:AOA_heat.png", 0,
               "Angle-of-attack heat. This switch heats the angle-of-attack sensor so it keeps working "
               "in icing conditions."},
    /* 645 */ {"cockpit:engine:engine supplement:xmsn_oil_press.png", 1,
               "Transmission oil pressure. This shows the oil pressure of the rotor transmission. Land "
               "as soon as possible if it drops."},
    /* 646 */ {"cockpit:engine:engine supplement:xmsn_oil_temp.png", 1,
               "Transmission oil temperature. This shows how hot the oil of the rotor transmission is."},
    /* 647 */ {"cockpit:buttons:engine:but_jetsync.png", 0,
               "Jet sync. This selector turns on the system that matches the speeds of the jet engines, "
               "to cut the beat between them."},
    /* 648 */ {"cockpit:nav displays:RMIs:RMI_ADF1_VOR2_GA.png", 1,
               "Radio magnetic indicator. The card turns with your heading; one needle points to the ADF"
               " 1 station and the other to the VOR on NAV 2."},
    /* 649 */ {"cockpit:nav displays:RMIs:RMI_ADF1_VOR2_BC.png", 1,
               "Radio magnetic indicator. The card turns with your heading; one needle points to the ADF"
               " 1 station and the other to the VOR on NAV 2."},
    /* 650 */ {"cockpit:nav displays:RMIs:RMI_ADF1_VOR2_HM.png", 1,
               "Radio magnetic indicator. The card turns with your heading; one needle points to the ADF"
               " 1 station and the other to the VOR on NAV 2."},
    /* 651 */ {"cockpit:autopilot:autopilot select:ott_seldisp_VVI_ALT.png", 1,
               "Vertical speed and altitude select. Turn these knobs to set the rate of climb or descent"
               " and the altitude the autopilot levels off at; the windows show them."},
    /* 652 */ {"cockpit:buttons:starter:but_ignition.png", 0,
               "Ignition. This switch turns the engine's ignition on and off. With it off the engine "
               "can't run."},
    /* 653 */ {"cockpit:autopilot:console_filled_GA.png", 0,
               ""},
    /* 654 */ {"cockpit:buttons:engine:but_afterburner_enable.png", 0,
               "Afterburner enable. This switch arms the afterburners. With it on, pushing the throttles"
               " into the last part of their travel lights the burners."},
    /* 655 */ {"cockpit:standard six:airspeed:AOA_stall.png", 1,
               "Stall margin. This shows how close the wing is to its stalling angle of attack."},
    /* 656 */ {"cockpit:autopilot:S-TEC_55.png", 1,
               "S-Tec 55 autopilot. This is a comprehensive two-axis autopilot for general aviation "
               "aircraft. Its maker's pilot guide explains every mode and button in detail; keep it at "
               "hand when you fly with it."},
    /* 657 */ {"cockpit:buttons:but_emer_gear_pump.png", 0,
               "Emergency gear pump. Pump this handle to lower the landing gear by hand when the normal "
               "system has failed."},
    /* 658 */ {"cockpit:buttons:but_emer_flap_pump.png", 0,
               "Emergency flap pump. Pump this handle to move the flaps by hand when the normal system "
               "has failed."},
    /* 659 */ {"cockpit:handles:han_tailwheel_lock.png", 0,
               "Tailwheel lock. This handle locks the tailwheel straight, which helps you track the "
               "centerline on take-off and landing. Unlock it to taxi around corners."},
    /* 660 */ {"cockpit:radios:GPS FMS:Garmin_430.png", 1,
               "Garmin 430 GPS receiver. This is a comprehensive GPS-driven navigation system and "
               "autopilot. Its maker's pilot guide explains every page and knob in detail; keep it at "
               "hand when you fly with it."},
    /* 661 */ {"cockpit:autopilot:autopilot select:ott_disp_OBS1.png", 1,
               "Course 1 display. This window shows the course set on NAV 1."},
    /* 662 */ {"cockpit:autopilot:autopilot select:ott_disp_OBS2.png", 1,
               "Course 2 display. This window shows the course set on NAV 2."},
    /* 663 */ {"cockpit:engine:engine round:engine_N1_tenth.png", 1,
               "N1 with tenths. This shows the speed of the low-pressure spool in percent, with a "
               "digital read-out to a tenth of a percent for precise thrust setting."},
    /* 664 */ {"cockpit:engine:engine round:engine_N1_APU.png", 1,
               "APU speed. This shows the speed of the auxiliary power unit in percent. It should sit "
               "near one hundred percent once the APU is running."},
    /* 665 */ {"cockpit:standard six:DGs:DG_linear.png", 0,
               "Directional gyro. This shows your heading, driven by a gyro that doesn't swing in turns "
               "the way the compass does. It drifts, so set it to the compass every fifteen minutes."},
    /* 666 */ {"cockpit:compass:compass_round.png", 0,
               "Compass card. This round compass shows your magnetic heading. Like every magnetic "
               "compass, it reads correctly only in steady, level flight."},
    /* 667 */ {"cockpit:supplement:def_AILN_lin.png", 0,
               "Aileron position. This shows how far the ailerons are deflected, so you can check your "
               "roll control and trim."},
    /* 668 */ {"cockpit:supplement:def_RUDD_lin.png", 0,
               "Rudder position. This shows how far the rudder is deflected, so you can check your yaw "
               "control and trim."},
    /* 669 */ {"cockpit:supplement:def_ELEV_lin.png", 0,
               "Elevator position. This shows how far the elevator is deflected, so you can check your "
               "pitch control and trim."},
    /* 670 */ {"cockpit:supplement:def_AILN_rnd.png", 0,
               "Aileron position. This shows how far the ailerons are deflected, so you can check your "
               "roll control and trim."},
    /* 671 */ {"cockpit:supplement:def_RUDD_rnd.png", 0,
               "Rudder position. This shows how far the rudder is deflected, so you can check your yaw "
               "control and trim."},
    /* 672 */ {"cockpit:supplement:def_ELEV_rnd.png", 0,
               "Elevator position. This shows how far the elevator is deflected, so you can check your "
               "pitch control and trim."},
    /* 673 */ {"cockpit:supplement:CG_indicator.png", 0,
               "Center of gravity. This shows where the plane's balance point lies. Keep it within the "
               "limits: too far aft and the plane becomes unstable in pitch."},
    /* 674 */ {"cockpit:buttons:fuel:but_fuel_xfr_to_012.png", 0,
               "Fuel transfer target. This selector picks the tank that transferred fuel goes to. Use it"
               " with the transfer source to keep the plane balanced."},
    /* 675 */ {"cockpit:buttons:fuel:but_fuel_xfr_from_012.png", 0,
               "Fuel transfer source. This selector picks the tank fuel is transferred from. Use it with"
               " the transfer target to keep the plane balanced."},
    /* 676 */ {"cockpit:buttons:fuel:but_fuel_xfr_from_0123.png", 0,
               "Fuel transfer source. This selector picks the tank fuel is transferred from. Use it with"
               " the transfer target to keep the plane balanced."},
    /* 677 */ {"cockpit:autopilot:autopilot annunciators:ott_ann_VN.png", 1,
               "Vertical navigation light. This light shows that the autopilot's vertical navigation "
               "mode is engaged, or flashes while it is armed."},
    /* 678 */ {"cockpit:autopilot:autopilot engage:ott_VN_eng_GA.png", 1,
               "Vertical navigation. Press this button to engage the vertical navigation mode. The "
               "autopilot climbs and descends along the vertical path of your route."},
    /* 679 */ {"cockpit:autopilot:autopilot engage:ott_VN_eng_BC.png", 1,
               "Vertical navigation. Press this button to engage the vertical navigation mode. The "
               "autopilot climbs and descends along the vertical path of your route."},
    /* 680 */ {"cockpit:autopilot:autopilot engage:ott_VN_eng_HM.png", 1,
               "Vertical navigation. Press this button to engage the vertical navigation mode. The "
               "autopilot climbs and descends along the vertical path of your route."},
    /* 681 */ {"cockpit:fuel:fuel_linear_all_GA.png", 1,
               "Fuel quantity, all tanks. This shows how much fuel is left in each of the plane's tanks."},
    /* 682 */ {"cockpit:fuel:fuel_round_all_GA.png", 1,
               "Fuel quantity, all tanks. This shows how much fuel is left in each of the plane's tanks."},
    /* 683 */ {"cockpit:fuel:fuel_dig_all_GA.png", 1,
               "Fuel quantity, all tanks. This shows how much fuel is left in each of the plane's tanks."},
    /* 684 */ {"cockpit:engine:engine supplement:dig_oil_press.png", 1,
               "Oil pressure. This shows the pressure of the engine oil. Shut the engine down if it "
               "drops to zero."},
    /* 685 */ {"cockpit:engine:engine supplement:dig_oil_temp.png", 1,
               "Oil temperature. This shows how hot the engine oil is."},
    /* 686 */ {"cockpit:engine:engine round:engine_N2_tenth.png", 1,
               "N2 with tenths. This shows the speed of the high-pressure spool in percent, with a "
               "digital read-out to a tenth of a percent."},
    /* 687 */ {"cockpit:buttons:engine:but_rotorbrake.png", 0,
               "Rotor brake. This switch applies the brake that stops the rotor after shut-down. Never "
               "apply it with the engine driving the rotor."},
    /* 688 */ {"cockpit:ECAM:ECAM_wide.png", 1,
               "Wide ECAM display. This wide electronic display shows the engine and systems pages of "
               "the ECAM and warns you of failures."},
};
// clang-format on

static_assert(std::size(ins_catalogue_rows) == INS_TYPE_COUNT, "one catalogue row per instrument type");
