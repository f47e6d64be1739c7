# Deletes files in the resource folder that no source produces any more (a renamed or deleted
# asset), so the folder holds exactly what the sources give.
#   cmake -DMANIFEST=<list file> -DRESOURCES=<folder> -P prune_resources.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${MANIFEST}" expected)
file(GLOB_RECURSE present RELATIVE "${RESOURCES}" "${RESOURCES}/*")
foreach(path IN LISTS present)
  if(NOT path IN_LIST expected)
    message(STATUS "resources: removing stale ${path}")
    file(REMOVE "${RESOURCES}/${path}")
  endif()
endforeach()
