# Renders one SVG picture into a baseline JPEG: rsvg-convert draws it, netpbm encodes it.
#   cmake -DRSVG=<rsvg-convert> -DPNGTOPNM=<pngtopnm> -DPNMTOJPEG=<pnmtojpeg> -DSVG=<in.jpg.svg>
#         -DOUTPUT=<out.jpg> -P jpeg_from_svg.cmake
# JPEG has no transparency: the picture is composed onto white first, so a picture that forgets its
# background shows white rather than undefined pixels.
cmake_minimum_required(VERSION 3.25)
foreach(var RSVG PNGTOPNM PNMTOJPEG SVG OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "jpeg_from_svg: ${var} is not set")
  endif()
endforeach()

set(partial "${OUTPUT}.partial")
execute_process(COMMAND "${RSVG}" --background-color=white "${SVG}"
                COMMAND "${PNGTOPNM}"
                COMMAND "${PNMTOJPEG}" --quality=88 --optimize
                OUTPUT_FILE "${partial}"
                RESULTS_VARIABLE results ERROR_VARIABLE errors)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "${SVG}: JPEG rendering failed (${results}): ${errors}")
  endif()
endforeach()
file(RENAME "${partial}" "${OUTPUT}")
