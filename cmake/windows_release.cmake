# The portable Windows release: cpack -G ZIP in the Windows build makes
# pekorin-VERSION-windows-x64.zip, one folder holding the game, its data, the font with its
# licence and a README, to be unpacked and run anywhere.

# IPA P-Gothic from Debian's fonts-ipafont-gothic, the font the game uses on Linux too. Its
# licence asks that the licence text travel with it; Debian keeps that text in the package's
# copyright file, from which it is copied out as it stands.
set(PEKORIN_IPA_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
set(PEKORIN_IPA_COPYRIGHT /usr/share/doc/fonts-ipafont-gothic/copyright)
foreach(f ${PEKORIN_IPA_FONT} ${PEKORIN_IPA_COPYRIGHT})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: scripts/install-deps.sh fonts-ipafont-gothic")
  endif()
endforeach()
# Beside the executable in the build tree as in the release, where the game looks for it.
set(PEKORIN_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
configure_file(${PEKORIN_IPA_FONT} ${PEKORIN_FONT_DIR}/ipagp.ttf COPYONLY)
file(READ ${PEKORIN_IPA_COPYRIGHT} copyright)
string(REGEX MATCH "\n\nLicense: IPA-1\n(.*)\n\nLicense: GPL" licence "${copyright}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no IPA licence text in ${PEKORIN_IPA_COPYRIGHT}")
endif()
# The copyright format indents each line by one space and writes an empty line as " .".
string(REGEX REPLACE "\n \\.\n" "\n\n" licence "\n${CMAKE_MATCH_1}\n")
string(REGEX REPLACE "\n \\.\n" "\n\n" licence "${licence}")
string(REGEX REPLACE "\n " "\n" licence "${licence}")
string(STRIP "${licence}" licence)
file(WRITE ${PEKORIN_FONT_DIR}/IPA_Font_License_Agreement_v1.0.txt "${licence}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PEKORIN_IPA_FONT}
                                                              ${PEKORIN_IPA_COPYRIGHT})

configure_file(${CMAKE_SOURCE_DIR}/dist/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)

# Packing takes the game as it is built, bringing only it up to date first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target pekorin
                  RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR \"the game did not build\")
  endif()")
install(TARGETS pekorin RUNTIME DESTINATION .)
# The icons are for Linux desktops; the rest is the data the game reads beside itself.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION . PATTERN icons EXCLUDE)
install(FILES ${PEKORIN_FONT_DIR}/ipagp.ttf ${PEKORIN_FONT_DIR}/IPA_Font_License_Agreement_v1.0.txt
        DESTINATION fonts)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pekorin)
set(CPACK_PACKAGE_VENDOR "The pekorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME pekorin-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
