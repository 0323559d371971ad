# Fills the page's folder: the game's three files from the build, our page from web/, the
# icons and the font's licence and origin, and the service worker with the list of them all.
#   cmake -DSITE=… -DBUILD=… -DWEB=… -DICONS=… -DFONTS=… -DVERSION=… -P web_site_files.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${SITE})
foreach(f pekorin.js pekorin.wasm pekorin.data)
  file(COPY_FILE ${BUILD}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f index.html page.js style.css manifest.webmanifest)
  file(COPY_FILE ${WEB}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(size 128 256)
  file(COPY_FILE ${ICONS}/${size}x${size}.png ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
# The font travels with its licence and the word of what it was made from, in the folder too.
file(MAKE_DIRECTORY ${SITE}/fonts)
foreach(f IPA_Font_License_Agreement_v1.0.txt pekorin-text.txt)
  file(COPY_FILE ${FONTS}/${f} ${SITE}/fonts/${f} ONLY_IF_DIFFERENT)
endforeach()

set(files index.html page.js style.css manifest.webmanifest icon-128.png icon-256.png
          pekorin.js pekorin.wasm pekorin.data fonts/IPA_Font_License_Agreement_v1.0.txt
          fonts/pekorin-text.txt)
set(contents "")
set(list "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND contents "${f}=${h};")
  string(APPEND list "  \"${f}\",\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)
set(PEKORIN_CACHE_NAME "pekorin-${VERSION}-${version}")
set(PEKORIN_CACHED_FILES "${list}")
configure_file(${WEB}/sw.js.in ${SITE}/sw.js @ONLY)

# Nothing else: a file an earlier build left would be served, but never cached for offline.
file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
foreach(f ${present})
  if(NOT f IN_LIST files AND NOT f STREQUAL "sw.js")
    file(REMOVE ${SITE}/${f})
  endif()
endforeach()
