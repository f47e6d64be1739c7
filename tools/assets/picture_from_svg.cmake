# Renders one SVG picture and packs it losslessly: rsvg-convert draws it, then
#   PNG:  zopflipng packs the same pixels into fewer bytes (its lossless mode only: every pixel,
#         transparent ones included, keeps its value);
#   WebP: cwebp -lossless, the page's pictures and its large icon. -exact keeps the colour of
#         transparent pixels too (the GL renderer's filtering blends them into the edges), so the file
#         decodes to the pixels of the desktop's PNG of the same SVG (tests/web/pictures_test.py
#         checks every one). -z 9 is the slowest and smallest setting; without metadata the file is
#         a bare lossless stream, the one kind of WebP the page's decoder reads.
#   cmake -DRSVG=<rsvg-convert> -DSVG=<in.png.svg> -DOUTPUT=<out.png or out.webp>
#         -DZOPFLIPNG=<zopflipng> | -DCWEBP=<cwebp>   (the packer of OUTPUT's format)
#         [-DSIZE=<pixels a side>] [-DFILTERS=<zopflipng's filter strategies>] -P picture_from_svg.cmake
# Without SIZE the picture has the size the SVG gives.
cmake_minimum_required(VERSION 3.25)
foreach(var RSVG SVG OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "picture_from_svg: ${var} is not set")
  endif()
endforeach()
if(OUTPUT MATCHES "\\.webp$")
  set(format WebP)
  set(packer CWEBP)
elseif(OUTPUT MATCHES "\\.png$")
  set(format PNG)
  set(packer ZOPFLIPNG)
else()
  message(FATAL_ERROR "picture_from_svg: ${OUTPUT} is neither .png nor .webp")
endif()
if(NOT DEFINED ${packer})
  message(FATAL_ERROR "picture_from_svg: ${packer} is not set (${OUTPUT} is a ${format} file)")
endif()

set(drawn "${OUTPUT}.drawn.png")
set(packed "${OUTPUT}.packed")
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
if(format STREQUAL "WebP")
  set(pack_command "${CWEBP}" -quiet -lossless -z 9 -exact -metadata none "${drawn}" -o "${packed}")
else()
  set(filter_options "")
  if(DEFINED FILTERS)
    set(filter_options --filters=${FILTERS})
  endif()
  set(pack_command "${ZOPFLIPNG}" -y ${filter_options} "${drawn}" "${packed}")
endif()
execute_process(COMMAND ${pack_command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE "${drawn}")
if(NOT result EQUAL 0)
  file(REMOVE "${packed}")
  message(FATAL_ERROR "${SVG}: ${format} packing failed (${result}): ${output}${errors}")
endif()
file(RENAME "${packed}" "${OUTPUT}")
