# Tests of what is handed to users: the Windows build (cross-compiled here, run under
# Wine) and the Debian package of the portable build. Each is built beside this tree
# from the same source; a test whose tool is missing says so and skips. Their tests
# carry the label "distribution", which the quick loop (make check) leaves out.
include(ExternalProject)

find_program(TORVANELL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
# Debian keeps the 64-bit loader out of PATH.
find_program(TORVANELL_WINE NAMES wine64 PATHS /usr/lib/wine)
find_program(TORVANELL_DPKG_DEB dpkg-deb)
find_program(TORVANELL_LINTIAN lintian)
find_program(TORVANELL_READELF readelf)
find_program(TORVANELL_UNSHARE unshare)

set(TORVANELL_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(TORVANELL_PORTABLE_DIR ${CMAKE_BINARY_DIR}/portable)

if(TORVANELL_MINGW_CXX)
  ExternalProject_Add(windows_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${TORVANELL_WINDOWS_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release -DTORVANELL_TESTS=OFF -DTORVANELL_WINDOWS_DRIVER=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(windows_dir_seen ${TORVANELL_WINDOWS_DIR})
else()
  set(windows_dir_seen "")
endif()
if(TORVANELL_WINE)
  set(wine_seen ${TORVANELL_WINE})
else()
  set(wine_seen "")
endif()

ExternalProject_Add(portable_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TORVANELL_PORTABLE_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTORVANELL_NATIVE=OFF -DTORVANELL_STATIC=ON -DTORVANELL_TESTS=OFF
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
ExternalProject_Add_Step(portable_build package
  COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target package
  DEPENDEES build
  ALWAYS ON
  LOG ON)

# Wine: one prefix for all its tests, set up once before them.
set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_setup ${CMAKE_SOURCE_DIR}/tests/wine/init_prefix.sh)
add_test(NAME wine_prefix COMMAND sh ${wine_setup} "${wine_seen}" ${wine_prefix})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 600 LABELS distribution)
add_executable(torvanell_wine_tests ${TORVANELL_WINE_TEST_SOURCES})
target_link_libraries(torvanell_wine_tests PRIVATE torvanell_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(torvanell_wine_tests PRIVATE
  TORVANELL_WINDOWS_DIR="${windows_dir_seen}"
  TORVANELL_WINE="${wine_seen}"
  TORVANELL_WINE_PREFIX="${wine_prefix}"
  TORVANELL_WINE_SETUP="${wine_setup}"
  TORVANELL_WORK_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(torvanell_wine_tests torvanell)
if(TORVANELL_MINGW_CXX)
  add_dependencies(torvanell_wine_tests windows_build)
endif()
gtest_discover_tests(torvanell_wine_tests DISCOVERY_TIMEOUT 120
  PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED wine_prefix LABELS distribution)

# The Debian package, unpacked into a scratch root, and the portable binary it
# carries. A tool that is missing is passed as an empty text.
foreach(tool DPKG_DEB LINTIAN READELF UNSHARE)
  if(TORVANELL_${tool})
    set(${tool}_seen ${TORVANELL_${tool}})
  else()
    set(${tool}_seen "")
  endif()
endforeach()
add_executable(torvanell_package_tests ${TORVANELL_PACKAGE_TEST_SOURCES})
target_link_libraries(torvanell_package_tests PRIVATE torvanell_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(torvanell_package_tests PRIVATE
  TORVANELL_PACKAGE="${TORVANELL_PORTABLE_DIR}/torvanell_${PROJECT_VERSION}_amd64.deb"
  TORVANELL_PORTABLE_BINARY="${TORVANELL_PORTABLE_DIR}/torvanell"
  TORVANELL_DPKG_DEB="${DPKG_DEB_seen}"
  TORVANELL_LINTIAN="${LINTIAN_seen}"
  TORVANELL_READELF="${READELF_seen}"
  TORVANELL_UNSHARE="${UNSHARE_seen}"
  TORVANELL_WORK_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(torvanell_package_tests torvanell portable_build)
gtest_discover_tests(torvanell_package_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600 LABELS distribution)
