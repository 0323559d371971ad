# Copies the shipped assets beside the executable. "Rank.txt" holds the player's scores
# once the game has run, so a rebuild copies it only where there is none yet. The desktop
# icons are for the icon theme of an installed game, not for the game itself.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(f MATCHES "^icons/")
    continue()
  endif()
  if(f STREQUAL "Rank.txt" AND EXISTS "${DST}/Rank.txt")
    continue()
  endif()
  configure_file("${SRC}/${f}" "${DST}/${f}" COPYONLY)
endforeach()
