# The browser build's tunes and font, made at build time (docs/web-assets.md).
#
#   pekorin_web_assets(OUT_DIR)
#
# adds the target pekorin_web_assets, built with ALL, that writes
#   OUT_DIR/bgm/NAME.ogg        each assets/bgm/NAME.mid rendered with FluidSynth and TimGM6mb,
#                               cut at the MIDI file's own length (tools/render-tunes.sh)
#   OUT_DIR/fonts/pekorin-text.ttf   IPA P-Gothic cut down to every character the game can
#                               show (tools/subset-font.sh); beside it pekorin-text.txt (what
#                               it is, how to put the original in its place) and
#                               IPA_Font_License_Agreement_v1.0.txt, which go with it
# and sets, in the caller's scope, PEKORIN_WEB_TUNES_DIR (OUT_DIR/bgm) and PEKORIN_WEB_FONTS_DIR
# (OUT_DIR/fonts), the two folders to package.
# The game plays bgm/NAME.ogg beside bgm/NAME.mid in its data folder when built with
# PEKORIN_RENDERED_TUNES=ON, and opens fonts/pekorin-text.ttf beside the executable
# (SDL_GetBasePath()) with PEKORIN_SUBSET_FONTS=ON.
# Needs fluidsynth, timgm6mb-soundfont, sox, vorbis-tools (oggenc), fonttools (pyftsubset)
# and fonts-ipafont-gothic. In a cross build the two small programs they are made with are
# built for this machine first, as a project of their own (tools/web_assets), with the
# compiler PEKORIN_HOST_CXX (c++ unless set).
set(PEKORIN_HOST_CXX c++ CACHE STRING "The compiler of this machine, for the asset makers of a cross build")
# The tunes take most of the page's download: 2.1 MB at 3, 1.2 MB at 0.
set(PEKORIN_TUNE_QUALITY 3 CACHE STRING "oggenc's quality (-1 to 10) for the rendered tunes")

function(pekorin_web_assets out_dir)
  if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(host ${PROJECT_BINARY_DIR}/web-asset-tools)
    ExternalProject_Add(pekorin_web_asset_tools
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/web_assets
      BINARY_DIR ${host}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${PEKORIN_HOST_CXX}
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS ${host}/pekorin-midi-length ${host}/pekorin-font-chars)
    set(length_tool ${host}/pekorin-midi-length)
    set(chars_tool ${host}/pekorin-font-chars)
    set(tools pekorin_web_asset_tools)
  else()
    set(length_tool $<TARGET_FILE:pekorin-midi-length>)
    set(chars_tool $<TARGET_FILE:pekorin-font-chars>)
    set(tools pekorin-midi-length pekorin-font-chars)
  endif()

  file(GLOB midis ${PROJECT_SOURCE_DIR}/assets/bgm/*.mid)
  set(oggs)
  foreach(midi ${midis})
    get_filename_component(name ${midi} NAME_WE)
    list(APPEND oggs ${out_dir}/bgm/${name}.ogg)
  endforeach()
  # A file that changes with the quality, so that a new quality renders them again.
  set(quality ${PROJECT_BINARY_DIR}/web-tunes-quality.txt)
  file(CONFIGURE OUTPUT ${quality} CONTENT "${PEKORIN_TUNE_QUALITY}\n")
  add_custom_command(
    OUTPUT ${oggs}
    COMMAND ${CMAKE_COMMAND} -E env PEKORIN_TUNE_QUALITY=${PEKORIN_TUNE_QUALITY} bash
            ${PROJECT_SOURCE_DIR}/tools/render-tunes.sh ${length_tool} ${out_dir}/bgm ${midis}
    DEPENDS ${midis} ${PROJECT_SOURCE_DIR}/tools/render-tunes.sh ${quality} ${tools}
    COMMENT "Rendering the tunes to OGG")

  # Any source may hold a text that is drawn; the list is made again when one changes.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
       ${PROJECT_SOURCE_DIR}/src/*.h)
  # The name the languages' row gives the subset, which the game opens and the script writes.
  set(font ${out_dir}/fonts/pekorin-text.ttf)
  file(STRINGS ${PROJECT_SOURCE_DIR}/src/core/texts/languages.h named REGEX "\"pekorin-text\\.ttf\"")
  if(NOT named)
    message(FATAL_ERROR "src/core/texts/languages.h names the font's subset otherwise than ${font}")
  endif()
  add_custom_command(
    OUTPUT ${font} ${out_dir}/fonts/pekorin-text.txt
           ${out_dir}/fonts/IPA_Font_License_Agreement_v1.0.txt
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/subset-font.sh ${chars_tool} ${PROJECT_SOURCE_DIR}
            ${out_dir}/fonts
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/tools/subset-font.sh ${tools}
    COMMENT "Making the font's subset")
  add_custom_target(pekorin_web_assets ALL DEPENDS ${oggs} ${font})
  set(PEKORIN_WEB_TUNES_DIR ${out_dir}/bgm PARENT_SCOPE)
  set(PEKORIN_WEB_FONTS_DIR ${out_dir}/fonts PARENT_SCOPE)
endfunction()
