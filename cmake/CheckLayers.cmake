# Fails when a layer of platform/ includes one above it: core/ stands on io/ and on the two logs
# of services/ (crash reports, analytics) only, and those know nothing of the engine. The other
# services (the stand-ins, their frame-thread queue and the privacy form) are an engine module
# with interface objects, so they sit above core/ and ui/; only their plain outcome settings
# (ServiceOutcomes.h) are known to the engine options. Run with -DROOT=<source folder>.
function(check_files forbidden)
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH rel "${ROOT}" "${source}")
        message(SEND_ERROR "${rel} reaches above its layer: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

set(above_core "platform/(ui|render|audio|physics|anim|input|backend)/|platform/EntryPoints|Assets/")
set(service_modules "platform/services/(PlatformServices|ServiceStandIns|ServiceTask|FrameThreadQueue|PrivacyOptionsOverlay)")

file(GLOB_RECURSE core_sources "${ROOT}/platform/core/*.h" "${ROOT}/platform/core/*.cpp")
check_files("\"(${above_core}|${service_modules})" ${core_sources})
file(GLOB_RECURSE io_sources "${ROOT}/platform/io/*.h" "${ROOT}/platform/io/*.cpp")
check_files("\"(${above_core}|platform/(core|services)/)" ${io_sources})
file(GLOB log_sources "${ROOT}/platform/log/CrashReporter.*" "${ROOT}/platform/log/Analytics.*")
check_files("\"(${above_core}|platform/core/|${service_modules})" ${log_sources})
