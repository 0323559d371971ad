# The game as a web page: one folder, site/, that any static web server can serve as it is:
# pekorin.js and pekorin.wasm (the game), pekorin.data (its data, read-only in the page) and
# our own page from web/. `cmake --build build-web --target pekorin_web_zip` packs it as
# pekorin-VERSION-web.zip.
set(PEKORIN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(PEKORIN_WEB_DATA ${CMAKE_BINARY_DIR}/web-data)

# The data where an installed game finds it from its executable (the page's is "/"), so that
# it is read as an installed game's: read-only, the scores in the player's home.
cmake_path(ABSOLUTE_PATH PEKORIN_DATA_FROM_BIN BASE_DIRECTORY "/" NORMALIZE
           OUTPUT_VARIABLE PEKORIN_WEB_DATA_DIR)
string(REGEX REPLACE "/$" "" PEKORIN_WEB_DATA_DIR "${PEKORIN_WEB_DATA_DIR}")

# The tunes rendered to OGG and the font's subset, made at build time (docs/web-assets.md):
# a page has neither FluidSynth nor a font list, and carries every byte it shows.
if(NOT PEKORIN_RENDERED_TUNES OR NOT PEKORIN_SUBSET_FONTS OR NOT PEKORIN_WEB_ASSETS)
  message(FATAL_ERROR "the browser build needs PEKORIN_RENDERED_TUNES, PEKORIN_SUBSET_FONTS and "
                      "PEKORIN_WEB_ASSETS on (cmake --preset web sets them)")
endif()
set(PEKORIN_WEB_ASSETS_DIR ${PROJECT_BINARY_DIR}/web-assets)

# The page's file system as the data package holds it.
file(GLOB_RECURSE PEKORIN_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web-data.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PEKORIN_WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DDST=${PEKORIN_WEB_DATA}${PEKORIN_WEB_DATA_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/install_assets.cmake
  # The tunes beside the MIDI files, which the core still reads for their lengths; the font
  # where the game opens it, beside the executable ("/").
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PEKORIN_WEB_ASSETS_DIR}/bgm
          ${PEKORIN_WEB_DATA}${PEKORIN_WEB_DATA_DIR}/bgm
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PEKORIN_WEB_ASSETS_DIR}/fonts ${PEKORIN_WEB_DATA}/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-data.stamp
  DEPENDS ${PEKORIN_WEB_ASSETS} ${CMAKE_SOURCE_DIR}/cmake/install_assets.cmake
          ${PEKORIN_WEB_ASSETS_DIR}/fonts/pekorin-text.ttf
  COMMENT "Gathering the page's data")
add_custom_target(pekorin_web_data DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp)
add_dependencies(pekorin_web_data pekorin_web_assets)
add_dependencies(pekorin pekorin_web_data)

# A page built without workers: the background-work seam runs everything at once, and no
# thread is ever started.
set(PEKORIN_WEB_LINK_FLAGS ${CMAKE_BINARY_DIR}/web-link-flags.rsp)
# SDL2 built outside emscripten's own port needs these two of emscripten's library at link,
# or the page throws at the sound's start; CMake would mangle the dollars on a command line.
file(WRITE ${PEKORIN_WEB_LINK_FLAGS}
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
target_link_options(pekorin PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # The page's script decides when main runs: after the player's files are loaded.
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=[callMain,ccall,FS,UTF8ToString]"
  "--preload-file" "${PEKORIN_WEB_DATA}@/"
  "--pre-js" "${CMAKE_SOURCE_DIR}/web/pekorin-pre.js"
  "@${PEKORIN_WEB_LINK_FLAGS}")
set_property(TARGET pekorin APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp
             ${CMAKE_SOURCE_DIR}/web/pekorin-pre.js)

# Our page beside the game, and the service worker with the list of every file and a cache
# named by their contents, so that a new build replaces the old one whole.
file(GLOB PEKORIN_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(
  TARGET pekorin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${PEKORIN_SITE_DIR} -DBUILD=${CMAKE_BINARY_DIR}
          -DWEB=${CMAKE_SOURCE_DIR}/web -DICONS=${CMAKE_SOURCE_DIR}/assets/icons
          -DFONTS=${PEKORIN_WEB_ASSETS_DIR}/fonts -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
  COMMENT "Making the page's folder")
# A change to the page alone (no relink) still makes the folder anew.
add_custom_target(pekorin_web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${PEKORIN_SITE_DIR} -DBUILD=${CMAKE_BINARY_DIR}
          -DWEB=${CMAKE_SOURCE_DIR}/web -DICONS=${CMAKE_SOURCE_DIR}/assets/icons
          -DFONTS=${PEKORIN_WEB_ASSETS_DIR}/fonts -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
  DEPENDS pekorin ${PEKORIN_WEB_PAGE}
  COMMENT "Making the page's folder")

set(PEKORIN_WEB_ZIP_NAME pekorin-${PROJECT_VERSION}-web)
add_custom_target(pekorin_web_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${CMAKE_BINARY_DIR}/${PEKORIN_WEB_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PEKORIN_SITE_DIR} ${CMAKE_BINARY_DIR}/zip/${PEKORIN_WEB_ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${PEKORIN_WEB_ZIP_NAME}.zip --format=zip
          ${PEKORIN_WEB_ZIP_NAME}
  DEPENDS pekorin_web_page
  COMMENT "Packing ${PEKORIN_WEB_ZIP_NAME}.zip")
