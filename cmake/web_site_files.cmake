# Fills the page's folder: the game's three files from the build, our page from web/, the
# icons and the font's licence, and the service worker with the list of them all.
#   cmake -DSITE=… -DBUILD=… -DWEB=… -DICONS=… -DFONT_LICENSE=… -DVERSION=… -P web_site_files.cmake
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
file(COPY_FILE ${FONT_LICENSE} ${SITE}/font-license.txt ONLY_IF_DIFFERENT)

set(files index.html page.js style.css manifest.webmanifest icon-128.png icon-256.png
          pekorin.js pekorin.wasm pekorin.data font-license.txt)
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
