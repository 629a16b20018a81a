# brelix-rotator.so: hamlib's rotators behind the rotator's module table (hamlib_rotator.cpp),
# the only part of BRELIX that links hamlib, loaded only when a rotator is asked for. Included by
# the top-level CMakeLists.txt once hosts/modules has made brelix_module().
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(HAMLIB QUIET IMPORTED_TARGET hamlib)
endif()
if(HAMLIB_FOUND)
  brelix_module(rotator brelix_rotator ${PROJECT_SOURCE_DIR}/base/rotator/hamlib_rotator.cpp
                brelix_rotator_module)
  target_link_libraries(brelix_rotator_module PRIVATE PkgConfig::HAMLIB)
  add_feature_info(rotator HAMLIB_FOUND
                   "brelix beam and Alt-R, in brelix-rotator.so (hamlib ${HAMLIB_VERSION})")
else()
  add_feature_info(rotator HAMLIB_FOUND
                   "hamlib not found: brelix beam says that the rotator's module is missing")
endif()
