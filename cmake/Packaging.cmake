# Installing BRELIX like a desktop program: the manual page, the desktop entry with its icon, and
# a Debian package of it all (with the executable and its city file) made by `cpack`.

install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The licence goes with the program, as its help pages tell the user.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelix)
set(CPACK_PACKAGE_VENDOR "BRELIX")
set(CPACK_PACKAGE_CONTACT "BRELIX maintainers <brelix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Great-circle distance, azimuth and path loss calculator for radio amateurs")
set(CPACK_PACKAGE_DESCRIPTION
    "BRELIX computes the great-circle distance and azimuth between two stations given as\n\
latitude and longitude or Maidenhead locators, and the line-of-sight and troposcatter path\n\
loss between them. It runs in a window (SDL2, recommended) or in a terminal (ncurses).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brelix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The libraries the executable and the terminal's module link (ncurses, libpng, the C++ run-time)
# become the package's Depends, SDL2 of the window's module a Recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDependencies.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
