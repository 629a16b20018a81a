# One static library per subsystem folder. Each library exports only its own headers, and
# includes only headers of its own folder and of the folders its row of the layer table
# (docs/layers.txt) names: those are its DEPS, and any other include stops the build. The table
# is the one place where the layers are written; it is read here at configure time, and a row
# that names a library of its own rank or above, or of a later top folder, stops the configure.

if(NOT BRELIX_LAYERS_FILE)
  set(BRELIX_LAYERS_FILE ${PROJECT_SOURCE_DIR}/docs/layers.txt)
endif()
set(BRELIX_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${BRELIX_LAYERS_FILE})

# The table: the top folders in their order on the "layers:" row, then one row per library's
# folder, "folder rank includes..." ("-" for none); # begins a comment.
file(STRINGS ${BRELIX_LAYERS_FILE} brelix_layer_rows REGEX "^[^#]*[^# \t]")
set(brelix_layer_folders "")
set(brelix_top_folders "")
foreach(row ${brelix_layer_rows})
  string(REGEX REPLACE "#.*" "" row "${row}")
  string(STRIP "${row}" row)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields folder layer)
  if(folder STREQUAL "layers:")
    set(brelix_top_folders ${layer} ${fields})
    continue()
  endif()
  if(NOT layer MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${BRELIX_LAYERS_FILE}: the row of ${folder} has no layer number")
  endif()
  list(REMOVE_ITEM fields "-")
  set_property(GLOBAL PROPERTY BRELIX_LAYER_${folder} ${layer})
  set_property(GLOBAL PROPERTY BRELIX_INCLUDES_${folder} ${fields})
  list(APPEND brelix_layer_folders ${folder})
endforeach()
# The top folder of a library's folder, as its place in the "layers:" row.
function(brelix_top_folder_place folder out)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(FIND brelix_top_folders "${top}" place)
  if(place EQUAL -1)
    message(FATAL_ERROR "${BRELIX_LAYERS_FILE}: ${folder} is in ${top}/, which the layers: row does not name")
  endif()
  set(${out} ${place} PARENT_SCOPE)
endfunction()
foreach(folder ${brelix_layer_folders})
  get_property(layer GLOBAL PROPERTY BRELIX_LAYER_${folder})
  get_property(includes GLOBAL PROPERTY BRELIX_INCLUDES_${folder})
  brelix_top_folder_place(${folder} place)
  foreach(included ${includes})
    brelix_top_folder_place(${included} included_place)
    if(included_place GREATER place)
      message(FATAL_ERROR "${BRELIX_LAYERS_FILE}: ${folder} includes ${included}, whose top folder "
                          "is above its own")
    endif()
    get_property(included_layer GLOBAL PROPERTY BRELIX_LAYER_${included})
    if(included_layer STREQUAL "")
      message(FATAL_ERROR "${BRELIX_LAYERS_FILE}: ${folder} includes ${included}, which has no row")
    endif()
    if(NOT included_layer LESS layer)
      message(FATAL_ERROR "${BRELIX_LAYERS_FILE}: ${folder} (layer ${layer}) includes ${included} "
                          "(layer ${included_layer}), which is not below it")
    endif()
  endforeach()
endforeach()

# The folder of the current CMakeLists.txt, as the table names it.
function(brelix_current_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Links to the headers of the current folder under <build>/include/<target>/<folder>/, made the
# target's public include directory, so that a header is found only through its own library.
function(brelix_export_headers target)
  brelix_current_folder(folder)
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

# brelix_check_includes(TARGET FOLDER): checks at every build of TARGET that the sources and
# headers of FOLDER include only that folder and the folders of its row in the table
# (cmake/CheckIncludes.cmake does the reading); TARGET is not built when they do not.
function(brelix_check_includes target folder)
  get_property(layer GLOBAL PROPERTY BRELIX_LAYER_${folder})
  if(layer STREQUAL "")
    message(FATAL_ERROR "${folder} has no row in ${BRELIX_LAYERS_FILE}")
  endif()
  get_property(includes GLOBAL PROPERTY BRELIX_INCLUDES_${folder})
  set(allowed ${folder} ${includes})
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
                                    ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  string(REPLACE ";" "," files_arg "${files}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTARGET=${target} "-DALLOWED=${allowed_arg}" "-DFILES=${files_arg}"
            -DSTAMP=${stamp} -P ${BRELIX_CMAKE_DIR}/CheckIncludes.cmake
    DEPENDS ${files} ${BRELIX_CMAKE_DIR}/CheckIncludes.cmake ${BRELIX_LAYERS_FILE}
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# brelix_subsystem(NAME [SOURCES ...] [MODULE_ENTRY SOURCE] [EXCLUDE ...]): the library
# brelix_NAME of the current folder, from SOURCES or else every source of the folder but
# MODULE_ENTRY (a module's entry point, which the module builds) and EXCLUDE (the sources of the
# folder's other libraries, brelix_subsystem_part). It links the libraries of the folders its
# row of the table names, whose folders come earlier in the build.
function(brelix_subsystem name)
  cmake_parse_arguments(ARG "" "MODULE_ENTRY" "SOURCES;EXCLUDE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brelix_subsystem(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} "
                        "(the DEPS are the folder's row in ${BRELIX_LAYERS_FILE})")
  endif()
  brelix_current_folder(folder)
  get_property(taken GLOBAL PROPERTY BRELIX_LIBRARY_${folder})
  if(taken)
    message(FATAL_ERROR "${folder} has its subsystem library already (${taken}); "
                        "another library of the folder is a brelix_subsystem_part")
  endif()
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(left_out ${ARG_MODULE_ENTRY} ${ARG_EXCLUDE})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${left_out})
    endforeach()
  endif()
  if(NOT sources)
    # A folder of headers only builds as an empty library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(brelix_${name} STATIC ${sources})
  brelix_export_headers(brelix_${name})
  brelix_check_includes(brelix_${name} ${folder})
  get_property(includes GLOBAL PROPERTY BRELIX_INCLUDES_${folder})
  foreach(included ${includes})
    get_property(library GLOBAL PROPERTY BRELIX_LIBRARY_${included})
    if(NOT library)
      message(FATAL_ERROR "${folder} includes ${included}, whose library is not made before it")
    endif()
    target_link_libraries(brelix_${name} PUBLIC ${library})
  endforeach()
  set_property(GLOBAL PROPERTY BRELIX_LIBRARY_${folder} brelix_${name})
endfunction()

# brelix_subsystem_part(NAME SOURCES ...): a second library of the current folder, for what only
# some links need (a host's part that needs a library of its own, or a part made by one build
# only). It is built on the folder's library, and its sources are held to the same includes.
function(brelix_subsystem_part name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  brelix_current_folder(folder)
  get_property(library GLOBAL PROPERTY BRELIX_LIBRARY_${folder})
  if(NOT library)
    message(FATAL_ERROR "brelix_subsystem_part(${name}): ${folder} has no brelix_subsystem yet")
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  add_library(brelix_${name} STATIC ${sources})
  target_link_libraries(brelix_${name} PUBLIC ${library})
  add_dependencies(brelix_${name} ${library}_includes)
endfunction()
