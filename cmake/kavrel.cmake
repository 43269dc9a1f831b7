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
