# The app folder: build/app/ holds the program, the plug-in manager and the
# content tree the program reads. content/ is copied as it stands; the
# project's tools add what they generate (images, sounds) at build time.
set(KAVREL_APP_DIR ${CMAKE_BINARY_DIR}/app)

add_custom_target(app_content ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${KAVREL_APP_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory
          ${KAVREL_APP_DIR}/Resources/plugins
          ${KAVREL_APP_DIR}/Resources/Preferences
          ${KAVREL_APP_DIR}/Aircraft
          ${KAVREL_APP_DIR}/Airfoils
          ${KAVREL_APP_DIR}/Instructions
          ${KAVREL_APP_DIR}/Output/situations
          ${KAVREL_APP_DIR}/Output/movies
          ${KAVREL_APP_DIR}/Output/logbooks
          "${KAVREL_APP_DIR}/Output/FMS plans"
  COMMENT "Assembling the app folder"
  VERBATIM)
add_dependencies(Tolvik app_content)

# The default sounds: engines, propellers, starters, weather, contact,
# horns, signals, and the spoken warnings and callouts, written by
# tools/gen_sounds.cpp into Resources/sounds/ (its sub-folders engine,
# weather, contact, systems and alert).
add_executable(gen_sounds ${CMAKE_SOURCE_DIR}/tools/gen_sounds.cpp)
target_link_libraries(gen_sounds PRIVATE PkgConfig::ESPEAK)
set(KAVREL_SOUNDS_DIR ${KAVREL_APP_DIR}/Resources/sounds)
add_custom_command(
  OUTPUT ${KAVREL_SOUNDS_DIR}/.generated
  COMMAND gen_sounds ${KAVREL_SOUNDS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KAVREL_SOUNDS_DIR}/.generated
  DEPENDS gen_sounds
  COMMENT "Making the default sounds"
  VERBATIM)
add_custom_target(default_sounds ALL DEPENDS ${KAVREL_SOUNDS_DIR}/.generated)
add_dependencies(Tolvik default_sounds)
