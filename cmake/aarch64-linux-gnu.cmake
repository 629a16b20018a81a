# Cross-building for arm64 (a Raspberry Pi with a 64-bit system) with Debian's aarch64 cross
# compiler and the arm64 libraries of a multiarch system (libpng-dev:arm64, libsdl2-dev:arm64,
# libncurses-dev:arm64, libgtest-dev:arm64). GeographicLib, whose arm64 -dev package cannot be
# installed beside the amd64 one, is unpacked into the build's own folder instead and named by
# BRELIX_GEOGRAPHICLIB_ROOT (the Makefile's arm64 target). The tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross C library lives in /usr/aarch64-linux-gnu; every other library in the multiarch
# folders of / (lib/aarch64-linux-gnu), with the architecture-independent headers of /usr/include.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs (and GoogleTest's discovery of the tests) run through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
