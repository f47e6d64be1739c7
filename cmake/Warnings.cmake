# One interface target carries the project's compile flags; every target of ours links it.
add_library(quellmoor_flags INTERFACE)
target_compile_options(quellmoor_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(QUELLMOOR_WERROR)
  target_compile_options(quellmoor_flags INTERFACE -Werror)
endif()
if(QUELLMOOR_SANITIZE)
  target_compile_options(quellmoor_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(quellmoor_flags INTERFACE -fsanitize=address,undefined)
endif()
