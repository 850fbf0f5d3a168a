# Fails when a layer of platform/ includes one above it: core/ stands on io/ and services/ only,
# and io/ and services/ know nothing of the engine. Run with -DROOT=<source folder>.
function(check_layer folder forbidden)
  file(GLOB_RECURSE sources "${ROOT}/platform/${folder}/*.h" "${ROOT}/platform/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH rel "${ROOT}" "${source}")
        message(SEND_ERROR "${rel} reaches above its layer: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

check_layer(core "\"(platform/(ui|render|audio|physics|anim|input|backend)/|platform/EntryPoints|Assets/)")
check_layer(io "\"(platform/(core|ui|render|audio|physics|anim|input|backend|services)/|platform/EntryPoints|Assets/)")
check_layer(services "\"(platform/(core|ui|render|audio|physics|anim|input|backend)/|platform/EntryPoints|Assets/)")
