# Installing the game the way a Linux desktop expects (cmake --install, GNU layout) and
# packing the same tree as a Debian package (cpack -G DEB).
include(GNUInstallDirs)

# One reverse-DNS name for the desktop entry, the icons and the AppStream data.
set(PEKORIN_APP_ID io.github.pekorin.pekorin)
set(PEKORIN_RELEASE_DATE 2026-12-16)

set(dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/app.desktop.in ${dist}/${PEKORIN_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/app.metainfo.xml.in
               ${dist}/${PEKORIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/pekorin.6.in ${dist}/pekorin.6 @ONLY)
if(PEKORIN_BOARD)
  configure_file(${CMAKE_SOURCE_DIR}/dist/pekorin-board.6.in ${dist}/pekorin-board.6 @ONLY)
endif()
# The man page and the change log ship compressed, without a name or a time stamp inside, so
# that the same sources give the same package.
function(pekorin_gzip from to)
  execute_process(COMMAND gzip -9nc ${from} OUTPUT_FILE ${to} RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${from}")
  endif()
endfunction()
pekorin_gzip(${dist}/pekorin.6 ${dist}/pekorin.6.gz)
if(PEKORIN_BOARD)
  pekorin_gzip(${dist}/pekorin-board.6 ${dist}/pekorin-board.6.gz)
endif()
pekorin_gzip(${CMAKE_SOURCE_DIR}/dist/changelog ${dist}/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog)

# Installing and packing take the game as it is built and do not build everything else
# first (the tools, the benchmarks, the tests); they only bring the game itself up to date.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(PEKORIN_INSTALLED_TARGETS pekorin)
if(PEKORIN_BOARD)
  list(APPEND PEKORIN_INSTALLED_TARGETS pekorin-board)
endif()
install(CODE "
  message(STATUS \"Bringing the game up to date: cmake --build ${CMAKE_BINARY_DIR} --target ${PEKORIN_INSTALLED_TARGETS}\")
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target ${PEKORIN_INSTALLED_TARGETS}
                  RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR \"the game did not build\")
  endif()")

install(TARGETS pekorin RUNTIME DESTINATION ${PEKORIN_INSTALL_BINDIR})
# The record board finds the game's data as the game does, relative to itself.
if(PEKORIN_BOARD)
  install(TARGETS pekorin-board RUNTIME DESTINATION ${PEKORIN_INSTALL_BINDIR})
  install(FILES ${dist}/pekorin-board.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pekorin
        PATTERN icons EXCLUDE)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PEKORIN_APP_ID}.png)
endforeach()
install(FILES ${dist}/${PEKORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${PEKORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist}/pekorin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licence travels as the machine-readable copyright file, the history as the change log.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/dist/copyright
              ${dist}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME pekorin)
set(CPACK_PACKAGE_VENDOR "The pekorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: catch the critters of the afternoon hill")
set(CPACK_PACKAGE_DESCRIPTION
    "A small arcade game for one or two players: ペコリン探検記 ～午後の丘で～.\n\
Walk a little figure around a grassy field and catch the critters that live\n\
there: in a match against a few clever critters, in a twenty-second time\n\
attack against a hundred, or in a two-player match in which the other player\n\
steers the whole herd with a game pad. Each player's scores are kept in their\n\
own home folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The pekorin developers <pekorin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font and the soundfont are opened by path or
# by name at run time, so nothing links them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, timgm6mb-soundfont")
include(CPack)

if(PEKORIN_TESTS)
  add_test(NAME InstallTree
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} ${PEKORIN_APP_ID} ${CMAKE_COMMAND}
                   ${CMAKE_CPACK_COMMAND} ${PEKORIN_INSTALL_BINDIR})
  # 77: nothing on this machine can make the installed tree unwritable for the game.
  set_tests_properties(InstallTree PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
