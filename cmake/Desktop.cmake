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
else()
  message(WARNING "SDL2, SDL2_image, SDL2_ttf or fontconfig is missing (run scripts/bootstrap): "
                  "building without the desktop backend")
endif()
