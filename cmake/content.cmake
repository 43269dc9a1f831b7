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

# The project's own pictures, drawn by tools/make_images.cpp: the blank
# texture and the start-up picture.
set(KAVREL_BITMAPS ${KAVREL_APP_DIR}/Resources/bitmaps)
add_executable(kavrel_make_images ${CMAKE_SOURCE_DIR}/tools/make_images.cpp)
target_link_libraries(kavrel_make_images PRIVATE PNG::PNG)
add_custom_command(OUTPUT ${KAVREL_BITMAPS}/blank.png ${KAVREL_BITMAPS}/intro.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVREL_BITMAPS}
  COMMAND kavrel_make_images ${KAVREL_BITMAPS}
  DEPENDS kavrel_make_images
  COMMENT "Drawing blank.png and intro.png"
  VERBATIM)
add_custom_target(app_images ALL DEPENDS ${KAVREL_BITMAPS}/blank.png ${KAVREL_BITMAPS}/intro.png)
add_dependencies(Tolvik app_images)
