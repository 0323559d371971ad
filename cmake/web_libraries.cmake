# The libraries of the browser build: the static archives scripts/build-web-deps.sh makes
# from Debian's sources, named by path. Debian's emscripten takes -lSDL2_mixer and the like
# for its own ports, which would download from the internet; these targets stand where
# pkg-config's would on Linux, under the same names.
set(PEKORIN_WEB_DEPS "$ENV{PEKORIN_WEB_DEPS}" CACHE PATH "The libraries scripts/build-web-deps.sh prints")
if(NOT PEKORIN_WEB_DEPS OR NOT EXISTS "${PEKORIN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "the browser build needs PEKORIN_WEB_DEPS=$(scripts/build-web-deps.sh)")
endif()
set(deps ${PEKORIN_WEB_DEPS})
function(pekorin_web_library name)
  cmake_parse_arguments(arg "" "" "ARCHIVES;INCLUDES;LINKS" ${ARGN})
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_ARCHIVES PREPEND ${deps}/lib/)
  list(TRANSFORM arg_INCLUDES PREPEND ${deps}/include)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_ARCHIVES};${arg_LINKS}")
endfunction()
pekorin_web_library(SDL2 ARCHIVES libSDL2.a INCLUDES /SDL2)
pekorin_web_library(ZLIB_WEB ARCHIVES libz.a INCLUDES "")
pekorin_web_library(PNG ARCHIVES libpng16.a INCLUDES /libpng16 "" LINKS PkgConfig::ZLIB_WEB)
pekorin_web_library(FREETYPE ARCHIVES libfreetype.a INCLUDES /freetype2 LINKS PkgConfig::ZLIB_WEB)
# HarfBuzz and FreeType need each other: named twice, so that the linker finds both ways.
pekorin_web_library(SDL2_TTF ARCHIVES libSDL2_ttf.a libharfbuzz.a libfreetype.a libharfbuzz.a
                    INCLUDES /SDL2 LINKS PkgConfig::FREETYPE PkgConfig::SDL2)
pekorin_web_library(SDL2_MIXER ARCHIVES libSDL2_mixer.a INCLUDES /SDL2 LINKS PkgConfig::SDL2)
