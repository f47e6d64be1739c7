# Every dependency is a Debian package (tools/setup.sh installs them); nothing is vendored.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web/Dependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
# The test suite and the benchmarks are for developers: a machine set up only to play
# (tools/setup.sh play) builds the game without them.
find_package(GTest)
find_package(benchmark)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The GL renderer: OpenGL ES 2 through glvnd; EGL for the headless host's off-screen context.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
