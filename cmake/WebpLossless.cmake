# quellmoor_webp_lossless(<libwebp source folder>)
# Adds quellmoor_webp_lossless: the parts of Debian's libwebp decoder that lossless streams go
# through, for the page's pictures (stage/backend/web/WebPictureDecoder.cpp); the web build links it,
# and the desktop build for that decoder's test. webp_dec.c also holds the lossy path, which the
# decoder never calls: the linker drops it, the lossy decoder's sources are left out.
function(quellmoor_webp_lossless webp)
  set(sources "")
  foreach(part dec/webp_dec dec/vp8l_dec dec/io_dec dec/buffer_dec dsp/lossless dsp/alpha_processing dsp/rescaler
               dsp/upsampling dsp/yuv dsp/cpu utils/bit_reader_utils utils/color_cache_utils utils/huffman_utils
               utils/rescaler_utils utils/utils)
    list(APPEND sources ${webp}/src/${part}.c)
    if(NOT EMSCRIPTEN)
      # A native build's dsp set-up calls the processor's variants (SSE2, NEON ...), which compile
      # to nothing for other processors.
      file(GLOB variants ${webp}/src/${part}_*.c)
      list(FILTER variants EXCLUDE REGEX "_enc")
      list(APPEND sources ${variants})
    endif()
  endforeach()
  add_library(quellmoor_webp_lossless STATIC ${sources})
  target_include_directories(quellmoor_webp_lossless SYSTEM PUBLIC ${webp} ${webp}/src)
  if(NOT EMSCRIPTEN)
    # The lossy path of webp_dec.c names the lossy decoder left out: a native link must drop it as
    # wasm-ld does, function by function.
    target_compile_options(quellmoor_webp_lossless PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(quellmoor_webp_lossless INTERFACE -Wl,--gc-sections)
  endif()
endfunction()
