# Hardening that costs nothing measurable at run time, in the optimised native builds (the .deb
# is made from the release build): the C library's checked string and memory functions, canaries
# in the functions that hold arrays, and the relocations made read-only after start-up (RELRO). Each is
# tried on the compiler and the linker first, and left out where they refuse it. The debugging,
# sanitizer, fuzz and browser builds go without: the sanitizers check more, and fortification
# needs the optimiser. Where the flags the build is given (CXXFLAGS and LDFLAGS, as a
# distribution's package build sets them) choose one of these already, theirs stand and ours is
# not added after them.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Binding every symbol at start-up (-z now, which makes the RELRO full): with the C++ run-time
# linked in (cmake/StaticRuntime.cmake) the executable has a few hundred relocations, which cost a
# one-shot some 10 microseconds; with the shared run-time it was a tenth of the one-shot
# (docs/testing.md has the figures).
option(BRELIX_BIND_NOW "Resolve every symbol at start-up (full RELRO)" ON)

if(EMSCRIPTEN OR BRELIX_SANITIZE OR BRELIX_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()

# The flags given to the build for the compiler and for the linker.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(given_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
set(given_link_flags "")
foreach(kind EXE SHARED MODULE)
  string(APPEND given_link_flags
         " ${CMAKE_${kind}_LINKER_FLAGS} ${CMAKE_${kind}_LINKER_FLAGS_${build_type}}")
endforeach()
set(hardening_ours "")
set(hardening_given "")
# brelix_given_hardening(NAME FLAGS REGEX OUT): OUT is true when FLAGS choose NAME already.
function(brelix_given_hardening name flags regex out)
  if(flags MATCHES "${regex}")
    set(${out} TRUE PARENT_SCOPE)
    set(hardening_given "${hardening_given} ${name}" PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
brelix_given_hardening(_FORTIFY_SOURCE "${given_compile_flags}" "_FORTIFY_SOURCE" fortify_given)
brelix_given_hardening(stack-protector "${given_compile_flags}" "-f(no-)?stack-protector"
                       stack_protector_given)
brelix_given_hardening(relro "${given_link_flags}" "relro" relro_given)
brelix_given_hardening(now "${given_link_flags}" "-z[ ,]?(now|lazy)" bind_now_given)

# Level 3 where the C library has it (glibc 2.34, GCC 12), else 2. A compiler that sets a level
# of its own has it undefined first, so that no redefinition warning stops the build.
if(NOT fortify_given)
  set(CMAKE_REQUIRED_FLAGS "-O2 -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
  check_cxx_source_compiles([[
    #include <cstring>
    #if !defined(__GLIBC__) || __GLIBC__ < 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 34)
    #error no level 3
    #endif
    int main(int argc, char**) { char b[4]; std::memset(b, argc, sizeof b); return b[0]; }
  ]] BRELIX_HAVE_FORTIFY_3)
  unset(CMAKE_REQUIRED_FLAGS)
  if(BRELIX_HAVE_FORTIFY_3)
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
    string(APPEND hardening_ours " _FORTIFY_SOURCE=3")
  else()
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    string(APPEND hardening_ours " _FORTIFY_SOURCE=2")
  endif()
endif()

if(NOT stack_protector_given)
  check_cxx_compiler_flag(-fstack-protector-strong BRELIX_HAVE_STACK_PROTECTOR)
  if(BRELIX_HAVE_STACK_PROTECTOR)
    add_compile_options(-fstack-protector-strong)
    add_link_options(-fstack-protector-strong)
    string(APPEND hardening_ours " stack-protector-strong")
  endif()
endif()

if(NOT relro_given)
  check_linker_flag(CXX "LINKER:-z,relro" BRELIX_HAVE_RELRO)
  if(BRELIX_HAVE_RELRO)
    add_link_options(LINKER:-z,relro)
    string(APPEND hardening_ours " relro")
  endif()
endif()
if(BRELIX_BIND_NOW AND NOT bind_now_given)
  check_linker_flag(CXX "LINKER:-z,now" BRELIX_HAVE_BIND_NOW)
  if(BRELIX_HAVE_BIND_NOW)
    add_link_options(LINKER:-z,now)
    string(APPEND hardening_ours " now")
  endif()
endif()

set(BRELIX_HARDENED TRUE)
string(STRIP "${hardening_ours}" hardening_ours)
string(STRIP "${hardening_given}" hardening_given)
if(NOT hardening_ours)
  set(hardening_ours "none")
endif()
if(NOT hardening_given)
  set(hardening_given "none")
endif()
add_feature_info(hardening BRELIX_HARDENED
                 "ours: ${hardening_ours}; the given flags': ${hardening_given}")
