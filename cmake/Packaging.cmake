# Installing BRELIX like a desktop program: the manual page, the desktop entry with its icon, and
# a Debian package of it all (with the executable and its city file) made by `cpack`.

# Manual pages and the Debian changelog are installed compressed, as Debian's policy asks (-n:
# no name or time in the header, so the same source gives the same bytes). They are made at
# configure time, so that an install needs no build step of its own for them.
find_program(BRELIX_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
foreach(compressed brelix.1 changelog)
  set(source ${PROJECT_SOURCE_DIR}/packaging/${compressed})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${BRELIX_GZIP} -9 -n -c ${source}
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${compressed}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/brelix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The licence goes with the program, as its help pages tell the user; the copyright file in the
# machine-readable form and the changelog are those a Debian package carries.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME changelog.Debian.gz)
# The completion of the command line, where bash-completion and zsh look for a command's.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/brelix.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brelix)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/_brelix
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
# The map's coastlines come from GSHHG (LGPL-3.0-or-later); where they come from goes with them.
install(FILES ${PROJECT_SOURCE_DIR}/data/coastlines/README DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.coastlines)

install(FILES ${PROJECT_SOURCE_DIR}/data/country/README DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.country)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelix)
set(CPACK_PACKAGE_VENDOR "BRELIX")
# The package's Maintainer: BRELIX's developers at the project's own address, as its commits
# carry it; a distribution or anyone else who packages BRELIX names themselves here.
set(BRELIX_PACKAGE_CONTACT
    "BRELIX developers <maintainers@users.noreply.c-seed-19997b66.example>"
    CACHE STRING "The package's maintainer, \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${BRELIX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Great-circle distance, azimuth and path loss calculator for radio amateurs")
# Lines of at most 72 characters, as Debian's control files keep them (the first is the summary).
set(CPACK_PACKAGE_DESCRIPTION
    "BRELIX computes the great-circle distance and azimuth between two\n\
stations given as latitude and longitude or Maidenhead locators, and\n\
the line-of-sight and troposcatter path loss between them. It runs in a\n\
window (SDL2, recommended) or in a terminal (ncurses), and draws the\n\
great-circle map centred on a station (brelix map).")
# The Debian revision of the upstream version, as packaging/changelog records it: the second
# brought the shell completion and the fonts of the map, the third the data in share/brelix.
set(CPACK_DEBIAN_PACKAGE_RELEASE 3)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY brelix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The libraries the executable and the terminal's module link (ncurses, GeographicLib, the C++
# run-time) become the package's Depends; SDL2 of the window's module, cairo of the map's and
# libpng of the screenshot's a Recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDependencies.cmake)
# A library unpacked from its Debian package rather than installed (the arm64 GeographicLib) is
# found there, with its package's shlibs file.
set(CPACK_BRELIX_UNPACKED_LIBRARIES "${BRELIX_GEOGRAPHICLIB_ROOT}")
# The architecture is the target's, not the build machine's, so a cross build (arm64) makes a
# package for its own machine; dpkg-shlibdeps reads the libraries of that architecture.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
