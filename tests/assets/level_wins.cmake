# One CTest entry a shipped level: the smart bot wins it from the seed of level_seeds.txt, which
# `./run levels` writes from its report run (for each level the quickest of the seeds it won).
# The entries run in parallel; each is a few seconds of simulation even with the sanitizers.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/level_seeds.txt seedLines REGEX "^[0-9]+ [0-9]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/level_seeds.txt)
foreach(line ${seedLines})
  string(REPLACE " " ";" pair "${line}")
  list(GET pair 0 level)
  list(GET pair 1 seed)
  add_test(NAME level_${level}_won_by_bot
           COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quellmoor> -DLEVEL=${level} -DSEED=${seed}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level_wins/${level}
                   -P ${CMAKE_CURRENT_LIST_DIR}/expect_win.cmake)
  set_tests_properties(level_${level}_won_by_bot PROPERTIES TIMEOUT 120 LABELS levels)
endforeach()
