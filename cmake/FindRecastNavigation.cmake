# Recast and Detour (librecast-dev ships neither a CMake package nor a pkg-config file), as the
# imported target RecastNavigation::Crowd: the mesh builder, its queries and the crowd.
include(FindPackageHandleStandardArgs)
find_path(RecastNavigation_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RecastNavigation_RECAST_LIBRARY Recast)
find_library(RecastNavigation_DETOUR_LIBRARY Detour)
find_library(RecastNavigation_CROWD_LIBRARY DetourCrowd)
find_package_handle_standard_args(RecastNavigation REQUIRED_VARS RecastNavigation_INCLUDE_DIR
  RecastNavigation_RECAST_LIBRARY RecastNavigation_DETOUR_LIBRARY RecastNavigation_CROWD_LIBRARY)
if(RecastNavigation_FOUND AND NOT TARGET RecastNavigation::Crowd)
  add_library(RecastNavigation::Crowd INTERFACE IMPORTED)
  set_target_properties(RecastNavigation::Crowd PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES
      "${RecastNavigation_CROWD_LIBRARY};${RecastNavigation_DETOUR_LIBRARY};${RecastNavigation_RECAST_LIBRARY}")
endif()
