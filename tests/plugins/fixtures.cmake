# The test plug-ins: tests/plugins/fixture_plugin.cpp linked once per kind
# into "<kind>.tvk" in plugin_fixtures/, beside this build's VREK.so, which
# they link against and find through their run path ($ORIGIN), as a plug-in
# copied into an app folder's Resources/plugins finds the manager there.
# "notelf.tvk" is a text file.
set(KAVREL_PLUGIN_FIXTURE_KINDS logger refuser nostart noenable longtexts thrower crasher relay)
add_custom_target(kavrel_plugin_fixtures)
add_dependencies(kavrel_plugin_fixtures VREK)
# The plug-ins are made only for a build that makes a test executable
# needing them (the plug-in host's, the plug-in manager's, the end-to-end
# runs': add_dependencies in tests/CMakeLists.txt), not by every build: the
# ASan+UBSan build runs none of those tests, and its 28 plug-in and fake
# manager modules were compiled and linked for nothing.

# kavrel_test_plugin(<kind> <source>): the module kavrel_plugin_<kind>, built
# from <source> into "<kind>.tvk" in plugin_fixtures/ against this build's
# VREK.so (found through its run path), without the fuzzer's instrumentation,
# and made part of kavrel_plugin_fixtures.
function(kavrel_test_plugin kind source)
  set(_t kavrel_plugin_${kind})
  add_library(${_t} MODULE ${source})
  target_include_directories(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src/pluginmgr)
  target_compile_options(${_t} PRIVATE -fvisibility=hidden)
  kavrel_without_fuzz_coverage(${_t})
  target_link_libraries(${_t} PRIVATE VREK ${CMAKE_DL_LIBS})
  set_target_properties(${_t} PROPERTIES EXCLUDE_FROM_ALL ON PREFIX "" OUTPUT_NAME ${kind} SUFFIX ".tvk"
      LIBRARY_OUTPUT_DIRECTORY ${KAVREL_PLUGIN_FIXTURES}
      INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  add_dependencies(kavrel_plugin_fixtures ${_t})
endfunction()

# The eight kinds link one compile of the source: each module's link names
# its kind's text as kavrel_fixture_kind (--defsym), which the plug-in reads
# at run time, and nostart's makes its start entry local (a version script),
# so the manager's lookup of it fails as for a module that never had it.
# A compile for each kind, a define picking the behaviour, would cost about
# 12 CPU-s of a cold plain build.
add_library(kavrel_plugin_fixture_code OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/plugins/fixture_plugin.cpp)
target_include_directories(kavrel_plugin_fixture_code PRIVATE ${CMAKE_SOURCE_DIR}/src/pluginmgr)
target_compile_options(kavrel_plugin_fixture_code PRIVATE -fvisibility=hidden)
kavrel_without_fuzz_coverage(kavrel_plugin_fixture_code)
foreach(kind IN LISTS KAVREL_PLUGIN_FIXTURE_KINDS)
  kavrel_test_plugin(${kind} $<TARGET_OBJECTS:kavrel_plugin_fixture_code>)
  target_link_options(kavrel_plugin_${kind} PRIVATE "LINKER:--defsym=kavrel_fixture_kind=kavrel_fixture_kind_${kind}")
  if(kind STREQUAL "nostart")
    set(_map ${CMAKE_CURRENT_BINARY_DIR}/plugins/fixture_${kind}.map)
    file(CONFIGURE OUTPUT ${_map} CONTENT "{ local: TolvikPluginStart; };\n")
    target_link_options(kavrel_plugin_${kind} PRIVATE "LINKER:--version-script=${_map}")
    set_property(TARGET kavrel_plugin_${kind} APPEND PROPERTY LINK_DEPENDS ${_map})
  endif()
endforeach()
add_custom_command(OUTPUT ${KAVREL_PLUGIN_FIXTURES}/notelf.tvk
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVREL_PLUGIN_FIXTURES}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/plugins/notelf.tvk ${KAVREL_PLUGIN_FIXTURES}/notelf.tvk
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/plugins/notelf.tvk)
add_custom_target(kavrel_plugin_notelf DEPENDS ${KAVREL_PLUGIN_FIXTURES}/notelf.tvk)
add_dependencies(kavrel_plugin_fixtures kavrel_plugin_notelf)

# The display probe (probe_plugin.cpp): windows, draw callbacks, sniffers,
# hot keys and a menu as the "<name>.cfg" beside it says, every callback
# logged.
kavrel_test_plugin(probe ${CMAKE_SOURCE_DIR}/tests/plugins/probe_plugin.cpp)
# It paints with OpenGL itself, as a plug-in drawing its own window does.
target_link_libraries(kavrel_plugin_probe PRIVATE OpenGL::GL)

# The navigation probe (navprobe_plugin.cpp): walks and searches the
# navigation database and sets the flight plan once the flight starts.
kavrel_test_plugin(navprobe ${CMAKE_SOURCE_DIR}/tests/plugins/navprobe_plugin.cpp)
# The fake plug-in managers of the host's binding tests (fake_manager.cpp):
# "fake_manager.so" exports every entry point, "fake_without_<name>.so"
# all but one, "fake_widgets.so" is the dummy widget library. The manager
# and its fourteen variants link one compile of the source: each variant
# makes its one entry point local at the link (a version script of its
# own), so the host's lookup of it fails as for a library that never had
# it. Compiled once for each of the fifteen, the source cost 10.9 CPU-s of
# a cold plain build (about 0.7 each, a loaded machine).
set(KAVREL_FAKE_MANAGER_OMITS VREKInitializePlugins VREKShutdownPlugins VREKDoDrawingHook VREKMouseClickHook
    VREKKeyPressHook VREKEventHook VREKCameraHook VREKRegisterDataAccessor VREKUnregisterDataAccessor
    VREKMenuHook VREKCheckMenuHook VREKMenuItemEnabled VREKGetNumberPlanesToHandle VREKUpdatePlaneNameAndPath)
add_library(kavrel_fake_manager_code OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/plugins/fake_manager.cpp)
add_library(kavrel_fake_widgets MODULE ${CMAKE_SOURCE_DIR}/tests/plugins/fake_manager.cpp)
target_compile_definitions(kavrel_fake_widgets PRIVATE FAKE_WIDGETS=1)
foreach(_t kavrel_fake_manager_code kavrel_fake_widgets)
  target_include_directories(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${_t} PRIVATE -fvisibility=hidden)
  kavrel_without_fuzz_coverage(${_t})
endforeach()
set(_fake_names fake_widgets)
foreach(_v IN ITEMS manager ${KAVREL_FAKE_MANAGER_OMITS})
  if(_v STREQUAL "manager")
    set(_name fake_${_v})
  else()
    set(_name fake_without_${_v})
  endif()
  add_library(kavrel_${_name} MODULE $<TARGET_OBJECTS:kavrel_fake_manager_code>)
  if(NOT _v STREQUAL "manager")
    set(_map ${CMAKE_CURRENT_BINARY_DIR}/plugins/${_name}.map)
    file(CONFIGURE OUTPUT ${_map} CONTENT "{ local: ${_v}; };\n")
    target_link_options(kavrel_${_name} PRIVATE "LINKER:--version-script=${_map}")
    set_property(TARGET kavrel_${_name} APPEND PROPERTY LINK_DEPENDS ${_map})
  endif()
  list(APPEND _fake_names ${_name})
endforeach()
foreach(_name IN LISTS _fake_names)
  set_target_properties(kavrel_${_name} PROPERTIES EXCLUDE_FROM_ALL ON PREFIX "" OUTPUT_NAME ${_name} SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${KAVREL_PLUGIN_FIXTURES})
  add_dependencies(kavrel_plugin_fixtures kavrel_${_name})
endforeach()

# The data-reference plug-in (dataref_plugin.cpp): reads, writes, shares and
# logs data references and takes the camera as the "<name>.cfg" beside it
# says.
kavrel_test_plugin(dataref ${CMAKE_SOURCE_DIR}/tests/plugins/dataref_plugin.cpp)
# The traffic owner (traffic_plugin.cpp): acquires the other aircraft with
# the trainer for slot 1 and logs what the simulator loaded.
kavrel_test_plugin(traffic ${CMAKE_SOURCE_DIR}/tests/plugins/traffic_plugin.cpp)
# It places the frame of the aircraft it draws with OpenGL itself.
target_link_libraries(kavrel_plugin_traffic PRIVATE OpenGL::GL)
