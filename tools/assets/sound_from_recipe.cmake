# Renders one sound recipe into a sound file with sox.
#   cmake -DSOX=<sox> -DRECIPE=<in.sound> -DOUTPUT=<out.mp3|.ogg|.wav> -P sound_from_recipe.cmake
# A recipe is text: lines starting with '#' and blank lines are ignored, the rest are joined into the
# effect chain that follows `sox -n -r 44100 -c 1 <out>`. Dither is off and the random seed fixed, so
# the same recipe always gives the same bytes.
cmake_minimum_required(VERSION 3.25)
foreach(var SOX RECIPE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sound_from_recipe: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${RECIPE}" lines)
set(chain "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(APPEND chain " ${line}")
endforeach()
string(STRIP "${chain}" chain)
if(chain STREQUAL "")
  message(FATAL_ERROR "${RECIPE}: the recipe has no effect line")
endif()
separate_arguments(effects UNIX_COMMAND "${chain}")

# Written beside the target first so that a failed render never leaves a half-written sound behind.
get_filename_component(extension "${OUTPUT}" LAST_EXT)
set(partial "${OUTPUT}.partial${extension}")
execute_process(COMMAND "${SOX}" -D -R -n -r 44100 -c 1 "${partial}" ${effects}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "${RECIPE}: sox failed (${result}): ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
