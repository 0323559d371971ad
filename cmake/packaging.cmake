# Installing the game the way a Linux desktop expects (cmake --install, GNU layout) and
# packing the same tree as a Debian package (cpack -G DEB).
include(GNUInstallDirs)

# One reverse-DNS name for the desktop entry, the icons and the AppStream data.
set(PEKORIN_APP_ID io.github.pekorin.pekorin)
set(PEKORIN_RELEASE_DATE 2026-12-16)

# The installed executable finds its data relative to itself, so that the installed tree
# may be moved as a whole; nothing absolute is compiled in.
file(RELATIVE_PATH PEKORIN_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/pekorin)
target_compile_definitions(pekorin_app PUBLIC PEKORIN_VERSION="${PROJECT_VERSION}"
                                              PEKORIN_DATA_FROM_BIN="${PEKORIN_DATA_FROM_BIN}")

set(dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/app.desktop.in ${dist}/${PEKORIN_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/app.metainfo.xml.in
               ${dist}/${PEKORIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/pekorin.6.in ${dist}/pekorin.6 @ONLY)

install(TARGETS pekorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pekorin
        PATTERN icons EXCLUDE)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PEKORIN_APP_ID}.png)
endforeach()
install(FILES ${dist}/${PEKORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${PEKORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist}/pekorin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
                   ${CMAKE_CPACK_COMMAND})
  # 77: nothing on this machine can make the installed tree unwritable for the game.
  set_tests_properties(InstallTree PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
