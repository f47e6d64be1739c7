# Renders one SVG picture into a PNG: rsvg-convert draws it, zopflipng packs the same pixels into
# fewer bytes (its lossless mode only: every pixel, transparent ones included, keeps its value).
#   cmake -DRSVG=<rsvg-convert> -DZOPFLIPNG=<zopflipng> -DSVG=<in.png.svg> -DOUTPUT=<out.png>
#         [-DSIZE=<pixels a side>] [-DFILTERS=<zopflipng's filter strategies>] -P png_from_svg.cmake
# Without SIZE the picture has the size the SVG gives. Without FILTERS zopflipng tries its default
# strategies; the page's icons add its brute-force search (b): slower, a few kB smaller for them.
cmake_minimum_required(VERSION 3.25)
foreach(var RSVG ZOPFLIPNG SVG OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "png_from_svg: ${var} is not set")
  endif()
endforeach()

set(drawn "${OUTPUT}.drawn.png")
set(packed "${OUTPUT}.packed.png")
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
set(filter_options "")
if(DEFINED FILTERS)
  set(filter_options --filters=${FILTERS})
endif()
execute_process(COMMAND "${ZOPFLIPNG}" -y ${filter_options} "${drawn}" "${packed}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE "${drawn}")
if(NOT result EQUAL 0)
  file(REMOVE "${packed}")
  message(FATAL_ERROR "${SVG}: PNG packing failed (${result}): ${output}${errors}")
endif()
file(RENAME "${packed}" "${OUTPUT}")
