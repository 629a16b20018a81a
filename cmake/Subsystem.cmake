# One static library per subsystem folder, filled with every source of that folder.
function(brelix_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A process entry (platform/main.cpp) belongs to its executable, never to a library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # A folder whose modules are still to come builds as an empty library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(brelix_${name} STATIC ${sources})
  target_include_directories(brelix_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(brelix_${name} PUBLIC ${ARG_DEPS})
endfunction()
