# Plays one shipped level with the smart bot in the simulation mode and fails unless the bot wins.
#   cmake -DHOST=<quellmoor> -DLEVEL=<n> -DSEED=<seed> -DWORK=<folder> -P expect_win.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Five minutes of game time: the level's shots run out long before, so a run that ends unfinished
# means the game stopped taking shots.
execute_process(COMMAND "${HOST}" --simulate --autoplay smart --level ${LEVEL} --seed ${SEED} --frames 18000
                        --result "${WORK}/result.json" --user-data "${WORK}/user"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE log)
if(NOT EXISTS "${WORK}/result.json")
  message(FATAL_ERROR "level ${LEVEL}, seed ${SEED}: no result (status ${status})\n${log}")
endif()
file(READ "${WORK}/result.json" result)
string(JSON won GET "${result}" won)
if(NOT won)
  message(FATAL_ERROR "level ${LEVEL}, seed ${SEED}: the bot did not win: ${result}")
endif()
message(STATUS "level ${LEVEL}, seed ${SEED}: ${result}")
