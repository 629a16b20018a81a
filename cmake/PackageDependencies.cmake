# Run by cpack on the staged files before the .deb is made: the libraries the executable and the
# terminal's module link, and the fonts the map writes with, are the package's Depends; those of
# the modules that draw (SDL2 of the window, cairo of the map, libpng of the screenshot) and of
# the rotator's (hamlib) are a Recommends, so that BRELIX installs and runs in a terminal,
# headless and as `brelix calc` on a machine without them.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(required "")
set(recommended "")
foreach(file IN LISTS staged)
  if(file MATCHES "/brelix-(window|map|screenshot|rotator)\\.so$")
    list(APPEND recommended "${file}")
  elseif(file MATCHES "/brelix$|\\.so$")
    if(NOT IS_SYMLINK "${file}")
      list(APPEND required "${file}")
    endif()
  endif()
endforeach()
# dpkg-shlibdeps wants a debian/control beside it; it puts each library in the first field that
# needs it, so one found in Depends is left out of Recommends.
set(scratch "${CPACK_TEMPORARY_DIRECTORY}/../shlibdeps")
file(MAKE_DIRECTORY "${scratch}/debian")
file(WRITE "${scratch}/debian/control" "")
set(arguments -O)
foreach(root IN LISTS CPACK_BRELIX_UNPACKED_LIBRARIES)
  if(root)
    list(APPEND arguments -S${root})
  endif()
endforeach()
list(APPEND arguments ${required})
if(recommended)
  list(APPEND arguments -dRecommends ${recommended})
endif()
execute_process(COMMAND dpkg-shlibdeps ${arguments} WORKING_DIRECTORY "${scratch}"
                OUTPUT_VARIABLE fields RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${scratch}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()
if(fields MATCHES "shlibs:Depends=([^\n]*)")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
# brelix map asks fontconfig for DejaVu Sans, which no library above brings.
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
if(fields MATCHES "shlibs:Recommends=([^\n]*)")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CMAKE_MATCH_1}")
endif()
# The country file of the amateur community, kept up to date by Debian: read in place of the copy
# that comes with BRELIX when it is installed.
if(CPACK_DEBIAN_PACKAGE_RECOMMENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", hamradio-files")
else()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hamradio-files")
endif()
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
message(STATUS "Recommends: ${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
