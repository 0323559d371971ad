# settings.ini is read with SimpleIni, Debian's header-only INI reader, on every system. Its
# header sits in /usr/include among the build machine's own headers, which a cross build must
# not see; so the one header is copied into a folder of its own and only that is included.
find_file(PEKORIN_SIMPLEINI_HEADER SimpleIni.h PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PEKORIN_SIMPLEINI_DIR ${CMAKE_BINARY_DIR}/simpleini)
configure_file(${PEKORIN_SIMPLEINI_HEADER} ${PEKORIN_SIMPLEINI_DIR}/SimpleIni.h COPYONLY)
add_library(pekorin_simpleini INTERFACE)
target_include_directories(pekorin_simpleini SYSTEM INTERFACE ${PEKORIN_SIMPLEINI_DIR})
# Bytes in, bytes out: the file is ASCII and its values are checked one by one. The templates'
# bodies come with the header (Debian's compiled library is for Linux alone).
target_compile_definitions(pekorin_simpleini INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)
