# Helpers shared by the build files.

# Precompiled headers: the standard headers nearly every file includes, and
# for every folder but platform the global records (core/hl_types.h, which
# brings most of the rest). A folder of fewer than three sources compiles
# faster without one.
set(KAVREL_PCH_STD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <memory>
    <string> <unordered_map> <vector> <fstream>)
set(KAVREL_PCH_CORE ${KAVREL_PCH_STD} ${CMAKE_SOURCE_DIR}/src/core/hl_types.h)

# kavrel_folder_library(<folder>): the static library kavrel_<folder> built
# from every .cpp in src/<folder>/. A folder with no code yet still gives a
# library, so that the link line never changes shape.
function(kavrel_folder_library folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(NOT _src)
    set(_stub ${CMAKE_BINARY_DIR}/stubs/${folder}_empty.cpp)
    if(NOT EXISTS ${_stub})
      file(WRITE ${_stub} "// ${folder}: nothing built here yet.\n")
    endif()
    set(_src ${_stub})
  endif()
  add_library(kavrel_${folder} STATIC ${_src})
  kavrel_unity(kavrel_${folder} ${_src})
  list(LENGTH _src _count)
  if(_count GREATER 2)
    if(folder STREQUAL "platform")
      target_precompile_headers(kavrel_${folder} PRIVATE ${KAVREL_PCH_STD})
    else()
      target_precompile_headers(kavrel_${folder} PRIVATE ${KAVREL_PCH_CORE})
    endif()
  endif()
  target_include_directories(kavrel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(NOT folder STREQUAL "platform")
    target_link_libraries(kavrel_${folder} PUBLIC kavrel_platform)
  endif()
endfunction()

# ---------------------------------------------------------------------------
# Unity builds: each folder library and each test executable compiles its
# sources in batches of KAVREL_UNITY_BATCH_SIZE files, one compile unit per
# batch, so the headers are read once per batch instead of once per file.
# The files of a batch share one unit: a file-local name (a static function,
# a name in an anonymous namespace, a macro) defined in two files of a
# folder breaks it. Give such a name a distinct spelling, or, where that is
# more than a small change, add the file to KAVREL_OWN_UNIT below: it is then
# compiled on its own as before. KAVREL_UNITY=OFF builds every file alone
# (the way to find which file of a failing batch breaks it).
# ---------------------------------------------------------------------------
option(KAVREL_UNITY "Compile in unity batches" ON)
set(KAVREL_UNITY_BATCH_SIZE 8 CACHE STRING "source files per unity batch")

# Files compiled on their own, outside any batch: paths relative to the
# source root, as regular expressions.
set(KAVREL_OWN_UNIT
    src/aircraft/INITPLN.cpp
    src/aircraft/IO_WPN.cpp
    src/core/IO_opensave.cpp
    src/core/hl_string.cpp
    src/flightmodel/PROPEL_prop.cpp
    src/flightmodel/PROPEL_engine.cpp
    src/flightmodel/contact_point.cpp
    src/flightmodel/hl_inline.cpp
    src/flightmodel/wind.cpp
    src/scenery/fin_scn_obj.cpp
    src/scenery/fin_scn_patch.cpp
    src/scenery/io_dsf.cpp
    src/shell/SIM_MAIN.cpp
    src/shell/hl_mnw.cpp
    src/shell/hl_mnw_screens.cpp
    src/shell/texman_images.cpp
    src/sim/indications.cpp
    src/sim/integ_acf.cpp
    src/sim/integ_wrl.cpp
    src/sim/systems.cpp
    tests/core/test_map_check.cpp
    tests/flightmodel/test_fltutil.cpp
    tests/flightmodel/test_wing.cpp
    tests/nav/test_nav_reader.cpp
    tests/nav/test_planet_load.cpp
    tests/platform/test_speech.cpp
    tests/render/test_world_startup.cpp
    tests/scenery/test_obj_loader.cpp
    tests/scenery/test_region_tsan.cpp
    tests/scenery/test_rwy_gl.cpp
    tests/scenery/test_terrain_gl.cpp
    tests/shell/test_frame.cpp
    tests/shell/test_own_aircraft_dialog.cpp
    tests/shell/test_startup.cpp
    tests/shell/test_texman_images.cpp
    tests/shell/test_widget_pictures.cpp
)

# kavrel_unity(<target> <sources>): turns on the batches for the target and
# keeps the files of KAVREL_OWN_UNIT out of them.
function(kavrel_unity target)
  if(NOT KAVREL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KAVREL_UNITY_BATCH_SIZE})
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${f})
    foreach(re IN LISTS KAVREL_OWN_UNIT)
      if(_rel MATCHES "^${re}$")
        set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
