# The web build: Debian's emscripten, found where the package puts it. Its system libraries are
# prebuilt in the package's own (frozen) cache, so a build compiles only our code and the sources
# tools/setup.sh fetched.
set(QUELLMOOR_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Debian's emscripten lives")
if(NOT EXISTS ${QUELLMOOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "no emscripten in ${QUELLMOOR_EMSCRIPTEN_ROOT}: run tools/setup.sh")
endif()
include(${QUELLMOOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
