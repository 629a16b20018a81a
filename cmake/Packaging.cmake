# Installing BRELIX like a desktop program: the manual page, the desktop entry with its icon, and
# a Debian package of it all (with the executable and its city file) made by `cpack`.

install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The licence goes with the program, as its help pages tell the user.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The map's coastlines come from GSHHG (LGPL-3.0-or-later); their source and licence go with them.
install(FILES ${PROJECT_SOURCE_DIR}/data/coastlines/README DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.coastlines)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelix)
set(CPACK_PACKAGE_VENDOR "BRELIX")
set(CPACK_PACKAGE_CONTACT "BRELIX maintainers <brelix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Great-circle distance, azimuth and path loss calculator for radio amateurs")
set(CPACK_PACKAGE_DESCRIPTION
    "BRELIX computes the great-circle distance and azimuth between two stations given as\n\
latitude and longitude or Maidenhead locators, and the line-of-sight and troposcatter path\n\
loss between them. It runs in a window (SDL2) or in a terminal (ncurses), and draws the
great-circle map centred on a station (brelix map).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brelix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The libraries the executable links (SDL2, ncurses, libpng, cairo, the C++ run-time) become the
# package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
