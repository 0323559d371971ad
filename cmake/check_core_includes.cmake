# cmake -DCORE=src/core -P check_core_includes.cmake
# Fails when a source of the game core includes a path that climbs out of it, a library of
# a layer above it, or an operating-system header: the core reaches the machine only
# through the os library, so that it builds anywhere a C++ compiler does. Fails too when a
# file outside the window model's own folder (game/) includes anything of it: the rules work
# on the game state and its services, and only the window model knows the controls. And
# the seams to the machine (machine/) and the picture and sound table (catalogue/) stand
# below the rules, the input, the music and the score files, which all reach the machine
# through them, so they include none of those.
set(forbidden
    "\\.\\./" "SDL" "png\\.h" "fontconfig" "ft2build" "ini\\.h" "iconv\\.h" "unistd\\.h"
    "fcntl\\.h" "dirent\\.h" "pwd\\.h" "signal\\.h" "csignal" "pthread\\.h" "sys/"
    "windows\\.h" "io\\.h" "emscripten")
list(JOIN forbidden "|" pattern)
get_filename_component(CORE "${CORE}" ABSOLUTE)
file(GLOB_RECURSE sources ${CORE}/*.cpp ${CORE}/*.h)
set(found "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name ${CORE} ${source})
  set(source_pattern "${pattern}")
  if(NOT name MATCHES "^game/")
    string(APPEND source_pattern "|game/")
  endif()
  if(name MATCHES "^(machine|catalogue)/")
    string(APPEND source_pattern "|rules/|input/|music/|store/")
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${source_pattern})")
  foreach(line IN LISTS lines)
    string(APPEND found "  ${name}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the game core includes what belongs outside it, or a core folder one above it:\n${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} core files include nothing from outside the core, nothing of game/ outside it, and the seams nothing above them")
