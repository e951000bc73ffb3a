# The Debian package (make deb): the portable binary as /usr/games/torvanell, its
# manual page, the README, the copyright file, the changelog and lintian's
# overrides. Only portable builds are packaged: a native binary could need
# instructions that the machine installing it lacks.
set(TORVANELL_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(TORVANELL_MAN_PAGE ${TORVANELL_DOC_DIR}/torvanell.6.gz)
set(TORVANELL_README ${TORVANELL_DOC_DIR}/README.md.gz)
set(TORVANELL_CHANGELOG ${TORVANELL_DOC_DIR}/changelog.gz)
# The changelog's entry carries the version and the release day (RFC 2822 form).
execute_process(COMMAND date -u -R -d ${TORVANELL_RELEASE_DATE} OUTPUT_VARIABLE TORVANELL_RELEASE_DAY
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
# Debian keeps manual pages and longer documents compressed; -n keeps no time stamp.
add_custom_command(OUTPUT ${TORVANELL_MAN_PAGE} ${TORVANELL_README} ${TORVANELL_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVANELL_DOC_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/man/torvanell.6 ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_BINARY_DIR}/packaging/changelog ${TORVANELL_DOC_DIR}
  COMMAND gzip -9nf ${TORVANELL_DOC_DIR}/torvanell.6 ${TORVANELL_DOC_DIR}/README.md ${TORVANELL_DOC_DIR}/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/man/torvanell.6 ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(torvanell_docs ALL DEPENDS ${TORVANELL_MAN_PAGE} ${TORVANELL_README} ${TORVANELL_CHANGELOG})

install(TARGETS torvanell RUNTIME DESTINATION games)
install(FILES ${TORVANELL_MAN_PAGE} DESTINATION share/man/man6)
install(FILES ${TORVANELL_README} ${TORVANELL_CHANGELOG} ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/torvanell)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME torvanell)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvanell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veldrane)
set(CPACK_PACKAGE_CONTACT "${TORVANELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "UCI chess engine")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A console program that chess GUIs and match managers start and drive over
the Universal Chess Interface (UCI). It searches by iterative deepening with
a principal variation search, reports its progress in info lines, ponders,
and counts move trees with perft. Built for any x86-64 processor and linked
statically, it needs no libraries of the system.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Named here so that packaging needs no dpkg to ask.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The binary is linked statically and needs nothing of the system: no Depends.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
