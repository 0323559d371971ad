# The record board's web side: its pages, cross-origin rules, rate limits and administrators,
# as plain functions of their inputs. Standard C++ and the seam only; the board's server
# (src/board) puts them on the wire.
set(PEKORIN_BOARD_WEB_ROOT ${PROJECT_BINARY_DIR}/layer-roots/board_web)
file(MAKE_DIRECTORY ${PEKORIN_BOARD_WEB_ROOT})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/board/web ${PEKORIN_BOARD_WEB_ROOT}/boardweb SYMBOLIC)
file(GLOB PEKORIN_BOARD_WEB_SOURCES CONFIGURE_DEPENDS src/board/web/*.cpp)
add_library(pekorin_board_web STATIC ${PEKORIN_BOARD_WEB_SOURCES})
target_include_directories(pekorin_board_web PUBLIC ${PEKORIN_BOARD_WEB_ROOT})
target_link_libraries(pekorin_board_web PUBLIC pekorin_os)
if(TARGET pekorin_board)
  target_link_libraries(pekorin_board PUBLIC pekorin_board_web)
endif()

if(PEKORIN_TESTS)
  file(GLOB PEKORIN_BOARD_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/board_web/*.cpp)
  add_executable(pekorin_board_web_tests ${PEKORIN_BOARD_WEB_TEST_SOURCES})
  target_link_libraries(pekorin_board_web_tests PRIVATE pekorin_board_web GTest::gtest
                                                        GTest::gtest_main)
  gtest_discover_tests(pekorin_board_web_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 120)
endif()

# The board as a whole, proved against a real pekorin-board: killed during submissions,
# its database restarted, hostile replays and parameters, the pages in a browser.
if(PEKORIN_TESTS AND TARGET pekorin_board)
  file(GLOB PEKORIN_BOARD_HOLD_TEST_SOURCES CONFIGURE_DEPENDS tests/board_hold/*.cpp)
  add_executable(pekorin_board_hold_tests ${PEKORIN_BOARD_HOLD_TEST_SOURCES})
  target_include_directories(pekorin_board_hold_tests PRIVATE tests/board)
  target_link_libraries(pekorin_board_hold_tests PRIVATE pekorin_board GTest::gtest
                                                         GTest::gtest_main)
  target_compile_definitions(pekorin_board_hold_tests PRIVATE
    PEKORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PEKORIN_BOARD_EXE="$<TARGET_FILE:pekorin-board>"
    PEKORIN_HEADLESS_EXE="$<TARGET_FILE:pekorin-headless>")
  add_dependencies(pekorin_board_hold_tests pekorin-board pekorin-headless)
  gtest_discover_tests(pekorin_board_hold_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 600)
endif()
