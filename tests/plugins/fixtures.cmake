# The test plug-ins: tests/plugins/fixture_plugin.cpp built once per kind
# (a define picks the behaviour) into "<kind>.tvk" in plugin_fixtures/,
# beside this build's VREK.so, which they link against and find through
# their run path ($ORIGIN), as a plug-in copied into an app folder's
# Resources/plugins finds the manager there. "notelf.tvk" is a text file.
set(KAVREL_PLUGIN_FIXTURE_KINDS logger refuser nostart noenable longtexts thrower crasher relay)
add_custom_target(kavrel_plugin_fixtures)
add_dependencies(kavrel_plugin_fixtures VREK)
foreach(kind IN LISTS KAVREL_PLUGIN_FIXTURE_KINDS)
  set(_t kavrel_plugin_${kind})
  add_library(${_t} MODULE ${CMAKE_SOURCE_DIR}/tests/plugins/fixture_plugin.cpp)
  string(TOUPPER ${kind} _upper)
  target_compile_definitions(${_t} PRIVATE FIXTURE_${_upper}=1)
  target_include_directories(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src/pluginmgr)
  target_compile_options(${_t} PRIVATE -fvisibility=hidden)
  if(KAVREL_FUZZ)
    get_target_property(_opts ${_t} COMPILE_OPTIONS)
    list(REMOVE_ITEM _opts -fsanitize=fuzzer-no-link)
    set_target_properties(${_t} PROPERTIES COMPILE_OPTIONS "${_opts}")
  endif()
  target_link_libraries(${_t} PRIVATE VREK)
  set_target_properties(${_t} PROPERTIES PREFIX "" OUTPUT_NAME ${kind} SUFFIX ".tvk"
      LIBRARY_OUTPUT_DIRECTORY ${KAVREL_PLUGIN_FIXTURES}
      INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  add_dependencies(kavrel_plugin_fixtures ${_t})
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
add_library(kavrel_plugin_probe MODULE ${CMAKE_SOURCE_DIR}/tests/plugins/probe_plugin.cpp)
target_include_directories(kavrel_plugin_probe PRIVATE ${CMAKE_SOURCE_DIR}/src/pluginmgr)
target_compile_options(kavrel_plugin_probe PRIVATE -fvisibility=hidden)
if(KAVREL_FUZZ)
  get_target_property(_opts kavrel_plugin_probe COMPILE_OPTIONS)
  list(REMOVE_ITEM _opts -fsanitize=fuzzer-no-link)
  set_target_properties(kavrel_plugin_probe PROPERTIES COMPILE_OPTIONS "${_opts}")
endif()
target_link_libraries(kavrel_plugin_probe PRIVATE VREK ${CMAKE_DL_LIBS})
set_target_properties(kavrel_plugin_probe PROPERTIES PREFIX "" OUTPUT_NAME probe SUFFIX ".tvk"
    LIBRARY_OUTPUT_DIRECTORY ${KAVREL_PLUGIN_FIXTURES}
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
add_dependencies(kavrel_plugin_fixtures kavrel_plugin_probe)

# The navigation probe (navprobe_plugin.cpp): walks and searches the
# navigation database and sets the flight plan once the flight starts.
add_library(kavrel_plugin_navprobe MODULE ${CMAKE_SOURCE_DIR}/tests/plugins/navprobe_plugin.cpp)
target_include_directories(kavrel_plugin_navprobe PRIVATE ${CMAKE_SOURCE_DIR}/src/pluginmgr)
target_compile_options(kavrel_plugin_navprobe PRIVATE -fvisibility=hidden)
if(KAVREL_FUZZ)
  get_target_property(_opts kavrel_plugin_navprobe COMPILE_OPTIONS)
  list(REMOVE_ITEM _opts -fsanitize=fuzzer-no-link)
  set_target_properties(kavrel_plugin_navprobe PROPERTIES COMPILE_OPTIONS "${_opts}")
endif()
target_link_libraries(kavrel_plugin_navprobe PRIVATE VREK)
set_target_properties(kavrel_plugin_navprobe PROPERTIES PREFIX "" OUTPUT_NAME navprobe SUFFIX ".tvk"
    LIBRARY_OUTPUT_DIRECTORY ${KAVREL_PLUGIN_FIXTURES}
    INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
add_dependencies(kavrel_plugin_fixtures kavrel_plugin_navprobe)
