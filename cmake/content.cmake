# The app folder: build/app/ holds the program, the plug-in manager and the
# content tree the program reads. content/ is copied as it stands; the
# project's tools add what they generate (images, sounds) at build time.
set(KAVREL_APP_DIR ${CMAKE_BINARY_DIR}/app)

# The placeholder interface images.
add_executable(gen_interface_images ${CMAKE_SOURCE_DIR}/tools/gen_interface_images.cpp)
target_link_libraries(gen_interface_images PRIVATE PNG::PNG)
set(KAVREL_BITMAPS ${KAVREL_APP_DIR}/Resources/bitmaps)
add_custom_command(
  OUTPUT ${KAVREL_BITMAPS}/interface.png ${KAVREL_BITMAPS}/blank.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVREL_BITMAPS}
  COMMAND gen_interface_images ${KAVREL_BITMAPS}
  DEPENDS gen_interface_images
  COMMENT "Writing the interface images"
  VERBATIM)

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
  DEPENDS ${KAVREL_BITMAPS}/interface.png ${KAVREL_BITMAPS}/blank.png
  COMMENT "Assembling the app folder"
  VERBATIM)
if(TARGET Tolvik)
  add_dependencies(Tolvik app_content)
endif()
