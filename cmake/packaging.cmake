# The Debian package (make deb): the portable binary as /usr/games/torvanell, its
# manual page and the README. Only portable builds are packaged: a native binary
# could need instructions that the machine installing it lacks.
set(TORVANELL_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(TORVANELL_MAN_PAGE ${TORVANELL_DOC_DIR}/torvanell.6.gz)
set(TORVANELL_README ${TORVANELL_DOC_DIR}/README.md.gz)
# Debian keeps manual pages and longer documents compressed; -n keeps no time stamp.
add_custom_command(OUTPUT ${TORVANELL_MAN_PAGE} ${TORVANELL_README}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVANELL_DOC_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/torvanell.6 ${CMAKE_SOURCE_DIR}/README.md ${TORVANELL_DOC_DIR}
  COMMAND gzip -9nf ${TORVANELL_DOC_DIR}/torvanell.6 ${TORVANELL_DOC_DIR}/README.md
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/torvanell.6 ${CMAKE_SOURCE_DIR}/README.md
  VERBATIM)
add_custom_target(torvanell_docs ALL DEPENDS ${TORVANELL_MAN_PAGE} ${TORVANELL_README})

install(TARGETS torvanell RUNTIME DESTINATION games)
install(FILES ${TORVANELL_MAN_PAGE} DESTINATION share/man/man6)
install(FILES ${TORVANELL_README} DESTINATION share/doc/torvanell)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvanell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veldrane)
set(CPACK_PACKAGE_CONTACT "Veldrane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "UCI chess engine")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A console program that chess GUIs and match managers start and drive over
the Universal Chess Interface (UCI). It searches by iterative deepening with
a principal variation search, reports its progress in info lines, ponders,
and counts move trees with perft. Built for any x86-64 processor.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Named here so that packaging needs no dpkg to ask.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The C++ run time is linked in, so the C library is the only dependency, and a
# binary needs no newer one than it was built with.
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE glibc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "[0-9]+\\.[0-9]+" glibc_version "${glibc_version}")
if(glibc_version)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${glibc_version})")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
