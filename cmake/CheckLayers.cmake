# Fails when a file of platform/ includes one of a layer above its own. The layers, bottom up,
# are the folders of platform/ in this order (a folder's subfolders belong to it, the files at
# the top of platform/ are the last layer); a file may include its own layer and those below.
# Every include is resolved as the compiler would (a quoted one next to the including file
# first, then from the source root; an angled one from the source root, else it is a system
# header), so "../ui/Canvas.h" counts as much as "platform/ui/Canvas.h";
# one that resolves nowhere, or outside platform/, fails too, and so does a folder missing
# from the list. Run with -DROOT=<source folder>.
set(layers io log core physics render audio anim ui input services backend TOP)

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE sources "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
set(findings 0)

# One line each (STATUS lines are not wrapped, so tests can match them).
macro(finding text)
  message(STATUS "layers: ${text}")
  math(EXPR findings "${findings} + 1")
endmacro()

# The layer of a path below ${ROOT}/platform: its first folder, TOP for the files at the top.
function(layer_of path out)
  file(RELATIVE_PATH rel "${ROOT}/platform" "${path}")
  if(rel MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} TOP PARENT_SCOPE)
  endif()
endfunction()

foreach(source IN LISTS sources)
  file(RELATIVE_PATH rel_source "${ROOT}" "${source}")
  layer_of("${source}" own)
  list(FIND layers "${own}" own_rank)
  if(own_rank EQUAL -1)
    finding("${rel_source}: folder platform/${own}/ is not in the list of layers")
    continue()
  endif()
  get_filename_component(dir "${source}" DIRECTORY)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" name "${line}")
    get_filename_component(beside "${name}" ABSOLUTE BASE_DIR "${dir}")
    get_filename_component(rooted "${name}" ABSOLUTE BASE_DIR "${ROOT}")
    if(line MATCHES "<" AND NOT EXISTS "${rooted}")
      continue()  # a system or package header
    elseif(line MATCHES "\"" AND EXISTS "${beside}")
      set(target "${beside}")
    elseif(EXISTS "${rooted}")
      set(target "${rooted}")
    else()
      finding("${rel_source}: include \"${name}\" resolves to no file")
      continue()
    endif()
    file(RELATIVE_PATH rel_target "${ROOT}/platform" "${target}")
    if(rel_target MATCHES "^\\.\\./")
      finding("${rel_source} reaches outside platform/: \"${name}\"")
        continue()
    endif()
    layer_of("${target}" theirs)
    list(FIND layers "${theirs}" their_rank)
    if(their_rank GREATER own_rank OR their_rank EQUAL -1)
      finding("${rel_source} reaches above its layer (${own}): \"${name}\" is in ${theirs}")
      endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(findings GREATER 0)
  message(FATAL_ERROR "${findings} findings: the layers of platform/ do not hold")
endif()
message(STATUS "platform layers hold (${count} files)")
