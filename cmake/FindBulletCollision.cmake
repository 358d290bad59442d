# Bullet's collision module and its maths (libbullet-dev), as the imported target Bullet::Collision.
# Imported include folders are system folders, so its headers do not warn.
include(FindPackageHandleStandardArgs)
find_path(BulletCollision_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet)
find_library(BulletCollision_COLLISION_LIBRARY BulletCollision)
find_library(BulletCollision_MATH_LIBRARY LinearMath)
find_package_handle_standard_args(BulletCollision REQUIRED_VARS BulletCollision_INCLUDE_DIR
  BulletCollision_COLLISION_LIBRARY BulletCollision_MATH_LIBRARY)
if(BulletCollision_FOUND AND NOT TARGET Bullet::Collision)
  add_library(Bullet::Collision INTERFACE IMPORTED)
  set_target_properties(Bullet::Collision PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BulletCollision_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${BulletCollision_COLLISION_LIBRARY};${BulletCollision_MATH_LIBRARY}")
endif()
