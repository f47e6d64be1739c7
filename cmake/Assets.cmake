# The asset pipeline: turns the text sources under assets/ into the game's resource folder.
#
#   X.png.svg                    -> X.png   (rsvg-convert, then zopflipng: the same pixels, fewer bytes)
#                                   or, for the page (QUELLMOOR_PICTURES_AS_WEBP), X.webp (rsvg-convert,
#                                   then cwebp's lossless mode: the same pixels, fewer bytes still)
#   X.jpg.svg                    -> X.jpg   (rsvg-convert, then netpbm's JPEG encoder)
#   X.mp3.sound / .ogg / .wav    -> X.mp3 / .ogg / .wav (sox, from the recipe's effect chain)
#   X.json / X.ExportJson        -> for the page, without the whitespace between tokens
#                                   (tools/assets/minify_json.py: the same tokens, fewer bytes)
#   anything else                -> copied as it is (CSV, JSON, property lists, animation files ...)
#   fonts/DejaVuSans*.ttf        <- the Debian font package, cut down by fontTools to the glyphs of
#                                   the characters the game's texts hold (tools/assets/text_glyphs.py)
#
# Every output has its own build rule, so the build renders in parallel and only redoes what changed.
# The tools are called with fixed options (no dither, fixed seed), so the same sources give the same
# bytes. Files whose source is gone are pruned after each build.

find_program(QUELLMOOR_RSVG_CONVERT rsvg-convert)
find_program(QUELLMOOR_SOX sox)
find_program(QUELLMOOR_PNGTOPNM pngtopnm)
find_program(QUELLMOOR_PNMTOJPEG pnmtojpeg)
find_program(QUELLMOOR_ZOPFLIPNG zopflipng)
# Debian's own Python, for which tools/setup.sh installs fontTools (not one of a version manager).
find_program(QUELLMOOR_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# The page ships its PNG pictures as lossless WebP (docs/web.md, "Pictures"): it is downloaded, so
# its bytes count, and its decoder reads WebP (stage/backend/web/WebPictureDecoder.cpp); the desktop,
# the package and libgame.so keep PNG.
set(QUELLMOOR_PICTURES_AS_WEBP ${EMSCRIPTEN})
# Its JSON is packed without the pretty-printing, for the same reason; the desktop keeps it readable.
set(QUELLMOOR_JSON_MINIFIED ${EMSCRIPTEN})
set(picture_tools "")
if(QUELLMOOR_PICTURES_AS_WEBP)
  find_program(QUELLMOOR_CWEBP cwebp)
  set(picture_tools QUELLMOOR_CWEBP)
endif()
foreach(tool QUELLMOOR_RSVG_CONVERT QUELLMOOR_SOX QUELLMOOR_PNGTOPNM QUELLMOOR_PNMTOJPEG QUELLMOOR_ZOPFLIPNG
        QUELLMOOR_PYTHON ${picture_tools})
  if(NOT ${tool})
    message(FATAL_ERROR "${tool}: the asset pipeline needs this tool; run tools/setup.sh")
  endif()
endforeach()

find_file(QUELLMOOR_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH) # the host's font, in a cross build too
find_file(QUELLMOOR_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUELLMOOR_FONT_REGULAR OR NOT QUELLMOOR_FONT_BOLD)
  message(FATAL_ERROR "DejaVu fonts not found in /usr/share/fonts/truetype/dejavu; run tools/setup.sh")
endif()

set(QUELLMOOR_ASSET_TOOLS ${PROJECT_SOURCE_DIR}/tools/assets)

# quellmoor_add_resources(<target> <source folder> <resource folder>)
# Adds <target> (built by default) that assembles <resource folder> from <source folder>.
function(quellmoor_add_resources target source_dir resource_dir)
  file(GLOB_RECURSE sources RELATIVE ${source_dir} CONFIGURE_DEPENDS ${source_dir}/*)
  set(outputs "")
  set(manifest "")

  foreach(relative IN LISTS sources)
    # The folder's own build file and hidden files (editor backups, .gitkeep) are not assets.
    get_filename_component(name ${relative} NAME)
    if(relative STREQUAL "CMakeLists.txt" OR name MATCHES "^\\." OR name MATCHES "~$")
      continue()
    endif()
    set(input ${source_dir}/${relative})

    if(relative MATCHES "^(.+)\\.png\\.svg$" AND QUELLMOOR_PICTURES_AS_WEBP)
      set(out_relative ${CMAKE_MATCH_1}.webp)
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${CMAKE_COMMAND} -DRSVG=${QUELLMOOR_RSVG_CONVERT} -DCWEBP=${QUELLMOOR_CWEBP}
                                 -DSVG=${input} -DOUTPUT=${out} -P ${QUELLMOOR_ASSET_TOOLS}/picture_from_svg.cmake
                         DEPENDS ${input} ${QUELLMOOR_ASSET_TOOLS}/picture_from_svg.cmake
                         COMMENT "picture ${out_relative}" VERBATIM)
    elseif(relative MATCHES "^(.+\\.png)\\.svg$")
      set(out_relative ${CMAKE_MATCH_1})
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${CMAKE_COMMAND} -DRSVG=${QUELLMOOR_RSVG_CONVERT} -DZOPFLIPNG=${QUELLMOOR_ZOPFLIPNG}
                                 -DSVG=${input} -DOUTPUT=${out} -P ${QUELLMOOR_ASSET_TOOLS}/picture_from_svg.cmake
                         DEPENDS ${input} ${QUELLMOOR_ASSET_TOOLS}/picture_from_svg.cmake
                         COMMENT "picture ${out_relative}" VERBATIM)
    elseif(relative MATCHES "^(.+\\.jpg)\\.svg$")
      set(out_relative ${CMAKE_MATCH_1})
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${CMAKE_COMMAND} -DRSVG=${QUELLMOOR_RSVG_CONVERT}
                                 -DPNGTOPNM=${QUELLMOOR_PNGTOPNM} -DPNMTOJPEG=${QUELLMOOR_PNMTOJPEG}
                                 -DSVG=${input} -DOUTPUT=${out}
                                 -P ${QUELLMOOR_ASSET_TOOLS}/jpeg_from_svg.cmake
                         DEPENDS ${input} ${QUELLMOOR_ASSET_TOOLS}/jpeg_from_svg.cmake
                         COMMENT "picture ${out_relative}" VERBATIM)
    elseif(relative MATCHES "^(.+\\.(mp3|ogg|wav))\\.sound$")
      set(out_relative ${CMAKE_MATCH_1})
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${CMAKE_COMMAND} -DSOX=${QUELLMOOR_SOX} -DRECIPE=${input} -DOUTPUT=${out}
                                 -P ${QUELLMOOR_ASSET_TOOLS}/sound_from_recipe.cmake
                         DEPENDS ${input} ${QUELLMOOR_ASSET_TOOLS}/sound_from_recipe.cmake
                         COMMENT "sound ${out_relative}" VERBATIM)
    elseif(relative MATCHES "\\.(json|ExportJson)$" AND QUELLMOOR_JSON_MINIFIED)
      # The page downloads its data: the pretty-printing goes, the values stay (web_texts checks).
      set(out_relative ${relative})
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${QUELLMOOR_PYTHON} ${QUELLMOOR_ASSET_TOOLS}/minify_json.py ${input} ${out}
                         DEPENDS ${input} ${QUELLMOOR_ASSET_TOOLS}/minify_json.py
                         COMMENT "data ${out_relative}" VERBATIM)
    else()
      set(out_relative ${relative})
      set(out ${resource_dir}/${out_relative})
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                         COMMAND ${CMAKE_COMMAND} -E copy ${input} ${out}
                         DEPENDS ${input}
                         COMMENT "copy ${out_relative}" VERBATIM)
    endif()
    list(APPEND outputs ${out})
    list(APPEND manifest ${out_relative})
  endforeach()

  # The fonts hold only the glyphs the game's texts can need: its data and the texts its code composes.
  set(text_folders ${source_dir} ${PROJECT_SOURCE_DIR}/Classes ${PROJECT_SOURCE_DIR}/stage)
  set(texts "")
  foreach(folder IN LISTS text_folders)
    file(GLOB_RECURSE folder_texts CONFIGURE_DEPENDS ${folder}/*.json ${folder}/*.ExportJson ${folder}/*.csv
         ${folder}/*.plist ${folder}/*.cpp ${folder}/*.h ${folder}/*.txt)
    list(APPEND texts ${folder_texts})
  endforeach()
  set(glyphs ${CMAKE_CURRENT_BINARY_DIR}/${target}_glyphs.txt)
  add_custom_command(OUTPUT ${glyphs}
                     COMMAND ${QUELLMOOR_PYTHON} ${QUELLMOOR_ASSET_TOOLS}/text_glyphs.py list ${glyphs} ${text_folders}
                     DEPENDS ${texts} ${QUELLMOOR_ASSET_TOOLS}/text_glyphs.py
                     COMMENT "the characters of the game's texts" VERBATIM)
  set(fonts "")
  foreach(font ${QUELLMOOR_FONT_REGULAR} ${QUELLMOOR_FONT_BOLD})
    get_filename_component(name ${font} NAME)
    set(out ${resource_dir}/fonts/${name})
    # Hinting goes, FontForge's time stamp, the glyph substitutions and the maths layout: the text
    # rasteriser reads none of them (it reads the kerning, in GPOS). The names stay: they hold the
    # fonts' copyright and licence notice, which every copy must carry.
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${resource_dir}/fonts
                       COMMAND ${QUELLMOOR_PYTHON} -m fontTools.subset ${font} --text-file=${glyphs}
                               --output-file=${out} --layout-features=* --no-hinting
                               --drop-tables+=FFTM,GSUB,MATH
                       DEPENDS ${font} ${glyphs}
                       COMMENT "font fonts/${name}" VERBATIM)
    list(APPEND outputs ${out})
    list(APPEND fonts ${out})
    list(APPEND manifest fonts/${name})
  endforeach()

  # Two sources that give the same output (say X.png.svg beside X.png) would race; refuse them.
  set(seen "")
  foreach(path IN LISTS manifest)
    if(path IN_LIST seen)
      message(FATAL_ERROR "assets: more than one source produces ${path}")
    endif()
    list(APPEND seen ${path})
  endforeach()

  list(SORT manifest)
  string(REPLACE ";" "\n" manifest_text "${manifest}")
  set(manifest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.txt)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest_text}\n" @ONLY)

  add_custom_target(${target} ALL DEPENDS ${outputs})
  # For what packs the folder (the web page's data): every file it holds; and the cut fonts with
  # the folders of the texts they serve, for the check that no text lacks a glyph.
  set_property(TARGET ${target} PROPERTY QUELLMOOR_OUTPUTS ${outputs})
  set_property(TARGET ${target} PROPERTY QUELLMOOR_FONTS ${fonts})
  set_property(TARGET ${target} PROPERTY QUELLMOOR_TEXT_FOLDERS ${text_folders})
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file} -DRESOURCES=${resource_dir}
                             -P ${QUELLMOOR_ASSET_TOOLS}/prune_resources.cmake
                     VERBATIM)
endfunction()
