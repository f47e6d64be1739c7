# The web build's dependencies: Box2D, pugixml and libwebp's decoder compiled from Debian's own source packages
# (tools/web/fetch-sources.sh unpacks them; nothing is vendored), RapidJSON and stb as the headers
# of Debian's -dev packages. The host's /usr/include is never put on the path as a whole: it holds
# the host's C library, which must not shadow emscripten's.
set(QUELLMOOR_DEBIAN_SOURCES ${PROJECT_SOURCE_DIR}/build/debian-src CACHE PATH
    "Where tools/web/fetch-sources.sh unpacked Debian's box2d, pugixml and libwebp sources")

function(quellmoor_debian_source out package)
  file(GLOB dirs LIST_DIRECTORIES true ${QUELLMOOR_DEBIAN_SOURCES}/${package}-[0-9]*)
  list(FILTER dirs EXCLUDE REGEX "\\.(tar|dsc|orig)")
  if(NOT dirs)
    message(FATAL_ERROR "no ${package} source in ${QUELLMOOR_DEBIAN_SOURCES}: run tools/setup.sh")
  endif()
  list(GET dirs 0 dir)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

quellmoor_debian_source(_box2d box2d)
file(GLOB_RECURSE _box2d_sources ${_box2d}/src/*.cpp)
add_library(quellmoor_box2d STATIC ${_box2d_sources})
target_include_directories(quellmoor_box2d SYSTEM PUBLIC ${_box2d}/include PRIVATE ${_box2d}/src)
add_library(box2d::box2d ALIAS quellmoor_box2d)

quellmoor_debian_source(_pugixml pugixml)
add_library(quellmoor_pugixml STATIC ${_pugixml}/src/pugixml.cpp)
target_include_directories(quellmoor_pugixml SYSTEM PUBLIC ${_pugixml}/src)
add_library(pugixml::pugixml ALIAS quellmoor_pugixml)

# The page's pictures are lossless WebP: only the part of libwebp's decoder they need.
quellmoor_debian_source(_webp libwebp)
include(${PROJECT_SOURCE_DIR}/cmake/WebpLossless.cmake)
quellmoor_webp_lossless(${_webp})

# Only the two header folders, through links in the build folder.
set(_headers ${PROJECT_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${_headers})
foreach(dir rapidjson stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${_headers}/${dir} SYMBOLIC)
endforeach()
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${_headers})

# Debian's libstb is a host library; the web build compiles the three parts we use itself.
add_library(quellmoor_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(quellmoor_stb SYSTEM PUBLIC ${_headers}/stb)
add_library(PkgConfig::STB ALIAS quellmoor_stb)

# Debian's emscripten runs its JavaScript optimiser on a node that looks for acorn in
# /usr/share/nodejs (Debian's node does so by itself, others need telling).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Every file of ours sees the floating-point from_chars the web build's C++ library lacks.
target_compile_options(quellmoor_flags INTERFACE
                       "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/FloatFromChars.h>")
