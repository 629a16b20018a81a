# Hardening that costs nothing measurable at run time, in the optimised native builds (the .deb
# is made from the release build): the C library's checked string and memory functions, canaries
# in the functions that hold arrays, and the relocations made read-only after start-up (RELRO). Each is
# tried on the compiler and the linker first, and left out where they refuse it. The debugging,
# sanitizer, fuzz and browser builds go without: the sanitizers check more, and fortification
# needs the optimiser.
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

# Level 3 where the C library has it (glibc 2.34, GCC 12), else 2. A compiler that sets a level
# of its own has it undefined first, so that no redefinition warning stops the build.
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
else()
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()

check_cxx_compiler_flag(-fstack-protector-strong BRELIX_HAVE_STACK_PROTECTOR)
if(BRELIX_HAVE_STACK_PROTECTOR)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()

check_linker_flag(CXX "LINKER:-z,relro" BRELIX_HAVE_RELRO)
if(BRELIX_HAVE_RELRO)
  add_link_options(LINKER:-z,relro)
endif()
if(BRELIX_BIND_NOW)
  check_linker_flag(CXX "LINKER:-z,now" BRELIX_HAVE_BIND_NOW)
  if(BRELIX_HAVE_BIND_NOW)
    add_link_options(LINKER:-z,now)
  endif()
endif()
