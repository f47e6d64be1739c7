# Renders one SVG picture into a lossless WebP for the page: rsvg-convert draws it, cwebp packs the
# pixels losslessly. -exact keeps the colour of transparent pixels too (the GL renderer's filtering
# blends them into the edges), so the file decodes to the pixels of the desktop's PNG of the same
# SVG (tests/web/pictures_test.py checks every one).
#   cmake -DRSVG=<rsvg-convert> -DCWEBP=<cwebp> -DSVG=<in.png.svg> -DOUTPUT=<out.webp>
#         [-DSIZE=<pixels a side>] -P webp_from_svg.cmake
# Without SIZE the picture has the size the SVG gives.
cmake_minimum_required(VERSION 3.25)
foreach(var RSVG CWEBP SVG OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "webp_from_svg: ${var} is not set")
  endif()
endforeach()

set(drawn "${OUTPUT}.drawn.png")
set(packed "${OUTPUT}.packed.webp")
set(size_options "")
if(DEFINED SIZE)
  set(size_options --width=${SIZE} --height=${SIZE})
endif()
execute_process(COMMAND "${RSVG}" ${size_options} --format=png --output=${drawn} "${SVG}"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${drawn}")
  message(FATAL_ERROR "${SVG}: PNG rendering failed (${result}): ${errors}")
endif()
# -z 9: the slowest and smallest lossless setting; no metadata, so the file is a bare lossless
# stream, the one kind of WebP the page's decoder reads.
execute_process(COMMAND "${CWEBP}" -quiet -lossless -z 9 -exact -metadata none "${drawn}" -o "${packed}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE "${drawn}")
if(NOT result EQUAL 0)
  file(REMOVE "${packed}")
  message(FATAL_ERROR "${SVG}: WebP packing failed (${result}): ${output}${errors}")
endif()
file(RENAME "${packed}" "${OUTPUT}")
