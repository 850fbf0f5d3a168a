# The desktop backend: an SDL2 window with SDL2_image sprites and SDL2_ttf text through fontconfig.
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(VF_DESKTOP_DEPS IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf fontconfig)
endif()
if(VF_DESKTOP_DEPS_FOUND)
  file(GLOB VF_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backend/sdl/*.cpp)
  add_library(platform_desktop STATIC ${VF_DESKTOP_SOURCES})
  target_link_libraries(platform_desktop PUBLIC platform PkgConfig::VF_DESKTOP_DEPS)
  set(VF_HAVE_DESKTOP ON)
  # Every SVG sprite baked into the raster cache that the game, run from the build folder, reads
  # instead of rasterizing at start-up.
  add_executable(spritebake ${CMAKE_SOURCE_DIR}/tools/spritebake/spritebake.cpp)
  target_link_libraries(spritebake PRIVATE platform_desktop)
  file(GLOB_RECURSE VF_SVG_SPRITES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Sprites/*.svg)
  set(VF_SPRITE_CACHE ${CMAKE_BINARY_DIR}/sprite-cache)
  add_custom_command(OUTPUT ${VF_SPRITE_CACHE}/baked
                     COMMAND spritebake ${CMAKE_SOURCE_DIR}/resources ${VF_SPRITE_CACHE}
                     COMMAND ${CMAKE_COMMAND} -E touch ${VF_SPRITE_CACHE}/baked
                     DEPENDS spritebake ${VF_SVG_SPRITES}
                     COMMENT "Baking the sprites' raster cache")
  add_custom_target(sprite_cache ALL DEPENDS ${VF_SPRITE_CACHE}/baked)
else()
  message(WARNING "SDL2, SDL2_image, SDL2_ttf or fontconfig is missing (run scripts/bootstrap): "
                  "building without the desktop backend")
endif()
