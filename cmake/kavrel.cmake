# Helpers shared by the build files.

# Precompiled headers: the standard headers nearly every file includes, and
# for every folder but platform the global records (core/hl_types.h, which
# brings most of the rest). Reading them costs a compile unit about 4 s of
# the compiler's time and making the header about 5 s, so the folders but
# platform share one, made once by kavrel_src_pch: with the unity batches a
# folder has only a few units, and a header of its own would cost more than
# it saves. Platform may not see the records: its own header holds the
# standard headers alone, where enough of its units read it (below).
set(KAVREL_PCH_STD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <memory>
    <string> <unordered_map> <vector> <fstream>)
# The records' header by its name under src/ (every user sees src/), so that
# the header CMake writes for it holds no absolute path either.
set(KAVREL_PCH_CORE ${KAVREL_PCH_STD} [["core/hl_types.h"]])

# Takes the fuzzing coverage (KAVREL_FUZZ) off the targets named: code no fuzz
# target reaches (the tests, their plug-ins, the content generators) keeps
# the sanitizers without the coverage's compile time.
function(kavrel_without_fuzz_coverage)
  if(NOT KAVREL_FUZZ)
    return()
  endif()
  foreach(_t IN LISTS ARGN)
    get_target_property(_opts ${_t} COMPILE_OPTIONS)
    list(REMOVE_ITEM _opts -fsanitize=fuzzer-no-link)
    set_target_properties(${_t} PROPERTIES COMPILE_OPTIONS "${_opts}")
  endforeach()
endfunction()

# kavrel_pch_object(<target> [EXECUTABLE] HEADERS <header>...): an object
# library of one empty source whose only work is the precompiled header of
# the headers named; the targets that share it take it with REUSE_FROM and
# must be built with its flags. EXECUTABLE: the sharers are executables, so
# the header is compiled as their code is (position-independent executable
# code), or the compiler refuses it there.
function(kavrel_pch_object target)
  cmake_parse_arguments(A "EXECUTABLE" "" "HEADERS" ${ARGN})
  set(_src ${CMAKE_BINARY_DIR}/stubs/${target}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// ${target}.cpp: builds a shared precompiled header.\n")
  endif()
  add_library(${target} OBJECT ${_src})
  # A header compiled in another checkout names that checkout's files, and
  # the compiler would then read this checkout's headers as other files and
  # include them a second time, unless it was made relocatable: clang's are,
  # through cmake/ccache_launch.sh (CMakeLists.txt), which caches any other
  # for this checkout only. A plain ccache given as the launcher gets the
  # checkout's folder into the cache key (ccache's namespace).
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache_launch")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_NAMESPACE=${CMAKE_SOURCE_DIR};${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  if(A_EXECUTABLE)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${target} PRIVATE ${A_HEADERS})
endfunction()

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
  if(folder STREQUAL "platform")
    # Its own header pays only where it is read by more than two compile
    # units: made once for one unit (a unity batch of the whole folder), it
    # cost more than it saved (the header 2.1 CPU-s, the batch 5.8 with it
    # and 6.9 without, four alternated rounds).
    set(_units ${_count})
    if(KAVREL_UNITY)
      math(EXPR _units "(${_count} + ${KAVREL_UNITY_BATCH_SIZE} - 1) / ${KAVREL_UNITY_BATCH_SIZE}")
    endif()
    if(_units GREATER 2)
      target_precompile_headers(kavrel_${folder} PRIVATE ${KAVREL_PCH_STD})
    endif()
  elseif(NOT _stub)
    # Built with the same flags as the folder libraries, which the shared
    # header requires: each links kavrel_platform and sees src/.
    if(NOT TARGET kavrel_src_pch)
      kavrel_pch_object(kavrel_src_pch HEADERS ${KAVREL_PCH_CORE})
      target_include_directories(kavrel_src_pch PUBLIC ${CMAKE_SOURCE_DIR}/src)
      target_link_libraries(kavrel_src_pch PUBLIC kavrel_platform)
    endif()
    target_precompile_headers(kavrel_${folder} REUSE_FROM kavrel_src_pch)
  endif()
  target_include_directories(kavrel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(NOT folder STREQUAL "platform")
    target_link_libraries(kavrel_${folder} PUBLIC kavrel_platform)
  endif()
endfunction()

# kavrel_share_src_pch(<target>...): libraries outside src/ (the content
# writers of tools/) built with the folder libraries' flags take the folder
# libraries' precompiled header, which most of their compiling otherwise
# spends reading again: the standard headers and the global records
# (DSFWriter.cpp compiled in about 2.7 CPU-s against 4.0, demo_region.cpp
# 4.4 against 5.7, three alternated rounds; the same machine code). They
# see src/ and the platform's settings as the header's own users do, which
# the header requires; they call nothing of it.
function(kavrel_share_src_pch)
  if(NOT TARGET kavrel_src_pch)
    return()
  endif()
  foreach(t IN LISTS ARGN)
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${t} PRIVATE kavrel_platform)
    target_precompile_headers(${t} REUSE_FROM kavrel_src_pch)
  endforeach()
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
# The folder libraries in batches of 16 rather than 8, with the files that
# were compiled alone joining their batches (their file-local names made
# distinct): the 16 libraries compiled cold in 290 CPU-s instead of 390
# (gcc, -O2, the two built side by side on a loaded machine), 21 compile
# units instead of 48; with clang and the ASan build's flags 272 instead of
# 308. An existing build folder keeps the size it was
# configured with; -DKAVREL_UNITY_BATCH_SIZE=16 takes the new one.
set(KAVREL_UNITY_BATCH_SIZE 16 CACHE STRING "source files per unity batch")
# The test executables' batches, up to 32 files: a test unit pays about 5 s
# of the compiler's time before its first line (reading the 120 MB
# precompiled header of GoogleTest and the records) and compiles again every
# GoogleTest and standard template it uses. Two batches of 8 test files
# compiled in 60 CPU-s, the same 16 files in one batch in 38; under the
# sanitizers core's 27 test files in two batches of 16 and 11 took 32.9 and
# 33.8 CPU-s, in one batch 29.2 and 26.5 (two alternated rounds, a loaded
# machine). tests/CMakeLists.txt takes this size for its own folder.
set(KAVREL_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "source files per unity batch of a test executable")

# Files compiled on their own, outside any batch: paths relative to the
# source root, as regular expressions.
set(KAVREL_OWN_UNIT
    tests/scenery/test_region_tsan.cpp
    # The one file that sees the checkout's absolute paths (tests/CMakeLists.txt).
    tests/support/test_main.cpp
    # The X11 headers define None, Status, Bool and the like.
    src/platform/sys_window_x11.cpp
)

# kavrel_unity(<target> <sources>): compiles the target's sources in
# batches, keeping the files of KAVREL_OWN_UNIT out of them. The batch files
# are written here rather than by CMake's own unity builds, which include
# each source by its absolute path: that path reaches the compiler's input
# and every __FILE__ (each assertion and test macro), so a clone in another
# folder would miss the compiler cache on every batch. Here a batch includes
# its sources relative to itself, and the build folder sits at the same
# place in every clone. A batch file is rewritten only when its list
# changes; the compiler's dependency list tracks the sources it includes.
function(kavrel_unity target)
  if(NOT KAVREL_UNITY)
    return()
  endif()
  get_target_property(_bin ${target} BINARY_DIR)
  set(_dir ${_bin}/CMakeFiles/${target}.dir/Batches)
  set(_index 0)
  set(_batches "")
  set(_members "")
  foreach(f IN LISTS ARGN)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${f})
    set(_own OFF)
    foreach(re IN LISTS KAVREL_OWN_UNIT)
      if(_rel MATCHES "^${re}$")
        set(_own ON)
        break()
      endif()
    endforeach()
    if(NOT _own)
      list(APPEND _members ${f})
      list(LENGTH _members _count)
      if(_count EQUAL KAVREL_UNITY_BATCH_SIZE)
        _kavrel_unity_batch()
      endif()
    endif()
  endforeach()
  if(_members)
    _kavrel_unity_batch()
  endif()
  target_sources(${target} PRIVATE ${_batches})
endfunction()

# One batch of kavrel_unity: writes the file of _members and takes them out
# of the target's own compile units.
macro(_kavrel_unity_batch)
  set(_text "// Written by cmake/kavrel.cmake: one compile unit of ${target}.\n")
  foreach(_m IN LISTS _members)
    file(RELATIVE_PATH _inc ${_dir} ${_m})
    string(APPEND _text "#include \"${_inc}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${_dir}/batch_${_index}.cpp CONTENT "${_text}" @ONLY)
  set_source_files_properties(${_members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  list(APPEND _batches ${_dir}/batch_${_index}.cpp)
  math(EXPR _index "${_index} + 1")
  set(_members "")
endmacro()
