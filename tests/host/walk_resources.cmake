# Makes a resource folder for a walk: the build's Resources/ linked entry by entry, except Level/,
# which holds copies of the game's levels with some of them replaced by the walk's own.
#   cmake -DRESOURCES=<build>/Resources -DOUT=<folder> -DLEVELS="1=won.json;4=lost.json" -P walk_resources.cmake
# The game's own levels stay as they are; a walk that must win or lose for sure plays a level of
# tests/host/levels/ instead.
foreach(var RESOURCES OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "walk_resources: ${var} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${RESOURCES}/Level)
  message(FATAL_ERROR "walk_resources: ${RESOURCES} has no Level folder (is the game built?)")
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/Level)
file(GLOB entries RELATIVE ${RESOURCES} ${RESOURCES}/*)
foreach(entry ${entries})
  if(NOT entry STREQUAL "Level")
    # Copies where the file system has no symbolic links; slower, but the walk is the same.
    file(CREATE_LINK ${RESOURCES}/${entry} ${OUT}/${entry} SYMBOLIC COPY_ON_ERROR)
  endif()
endforeach()
file(GLOB levels ${RESOURCES}/Level/*)
file(COPY ${levels} DESTINATION ${OUT}/Level)
foreach(pair ${LEVELS})
  if(NOT pair MATCHES "^([0-9]+)=(.+)$")
    message(FATAL_ERROR "walk_resources: '${pair}' is not LEVEL=FILE")
  endif()
  if(NOT EXISTS ${CMAKE_MATCH_2})
    message(FATAL_ERROR "walk_resources: the level file ${CMAKE_MATCH_2} does not exist")
  endif()
  configure_file(${CMAKE_MATCH_2} ${OUT}/Level/Level_${CMAKE_MATCH_1}.json COPYONLY)
endforeach()
