# A one-shot run (headless, `brelix calc`) spends most of its time in the dynamic loader and the
# kernel, mapping and relocating shared libraries; the C++ run-time alone has thousands of symbols
# to bind. The optimised native builds therefore link the C++ run-time (and GeographicLib, where
# its static archive is there: commands/calc/CMakeLists.txt) into the executable and into each module,
# so that a run loads the C library, libm and libgcc_s only, and a module only the C libraries it
# is there for (SDL2, ncurses, cairo, libpng). Each module keeps its run-time to itself (its
# version script exports one symbol); what crosses to the executable is plain data, strings and
# the exceptions of one compiler, which both sides read alike. The tests, the benchmarks and the
# sanitizer, fuzz and browser builds link as usual.
include(CheckLinkerFlag)

option(BRELIX_STATIC_RUNTIME
       "Link the C++ run-time and GeographicLib into the executable and its modules" ON)
set(BRELIX_LINK_STATIC_RUNTIME OFF)
if(BRELIX_STATIC_RUNTIME AND NOT EMSCRIPTEN AND NOT BRELIX_SANITIZE AND NOT BRELIX_FUZZ
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  check_linker_flag(CXX -static-libstdc++ BRELIX_HAVE_STATIC_LIBSTDCXX)
  if(BRELIX_HAVE_STATIC_LIBSTDCXX)
    set(BRELIX_LINK_STATIC_RUNTIME ON)
  endif()
endif()

# brelix_static_runtime(TARGET): the executable or a module, linked with the run-time inside.
function(brelix_static_runtime target)
  if(BRELIX_LINK_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++)
  endif()
endfunction()
