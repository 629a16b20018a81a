# One static library per subsystem folder, filled with every source of that folder. Each library
# exports only its own headers, and includes only headers of its own folder and of the libraries
# named in its DEPS: any other include stops the build.

# Links to the headers of the current folder under <build>/include/<target>/<folder>/, made the
# target's public include directory, so that a header is found only through its own library.
function(brelix_export_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header ${headers})
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  set_target_properties(${target} PROPERTIES BRELIX_FOLDER ${folder})
endfunction()

# Checks at every build of the target that its sources and headers include only their own folder
# and the folders of `deps` (cmake/CheckIncludes.cmake does the reading).
function(brelix_check_includes target)
  get_target_property(folder ${target} BRELIX_FOLDER)
  set(allowed ${folder})
  foreach(dep ${ARGN})
    get_target_property(dep_folder ${dep} BRELIX_FOLDER)
    if(NOT dep_folder)
      message(FATAL_ERROR "${target}: DEPS names ${dep}, which is not a subsystem library")
    endif()
    list(APPEND allowed ${dep_folder})
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  string(REPLACE ";" "," files_arg "${files}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTARGET=${target} "-DALLOWED=${allowed_arg}" "-DFILES=${files_arg}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# brelix_subsystem(NAME [MODULE_ENTRY SOURCE] DEPS ...): MODULE_ENTRY names the source of a
# module's entry point in the folder, which the module builds and the library leaves out.
function(brelix_subsystem name)
  cmake_parse_arguments(ARG "" "MODULE_ENTRY" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_MODULE_ENTRY)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_MODULE_ENTRY})
  endif()
  if(NOT sources)
    # A folder of headers only builds as an empty library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(brelix_${name} STATIC ${sources})
  brelix_export_headers(brelix_${name})
  target_link_libraries(brelix_${name} PUBLIC ${ARG_DEPS})
  brelix_check_includes(brelix_${name} ${ARG_DEPS})
endfunction()
