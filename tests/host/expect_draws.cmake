# Plays a recorded game again and checks that it draws its random numbers at the sites of the
# checked-in list, in the same order: a draw added, dropped or moved fails here by its site's name
# (the replay's own test then says how the game's end differs).
#   cmake -DHOST=<quellmoor> -DRESOURCES=<dir> -DUSER_DATA=<dir> -DREPLAY=<replay file>
#         -DEXPECTED=<draw list> -DOUT=<draw list written> -P expect_draws.cmake
file(REMOVE_RECURSE "${USER_DATA}")
execute_process(COMMAND "${HOST}" --simulate --resources "${RESOURCES}" --user-data "${USER_DATA}"
                        --replay "${REPLAY}" --draws "${OUT}"
                OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "expect_draws: the replay of ${REPLAY} wrote no draw list")
endif()
file(STRINGS "${OUT}" have REGEX "^[a-z]")
file(STRINGS "${EXPECTED}" wanted REGEX "^[a-z]")
list(LENGTH have haveCount)
list(LENGTH wanted wantedCount)
set(index 0)
while(index LESS haveCount AND index LESS wantedCount)
  list(GET have ${index} site)
  list(GET wanted ${index} want)
  if(NOT site STREQUAL want)
    math(EXPR number "${index} + 1")
    message(FATAL_ERROR "expect_draws: draw ${number} of ${REPLAY} is ${site}, the list ${EXPECTED} "
                        "has ${want} there: a draw at ${site} or ${want} was added, dropped or moved. "
                        "After a deliberate change, re-record with ./run rerecord (docs/testing.md).")
  endif()
  math(EXPR index "${index} + 1")
endwhile()
if(haveCount GREATER wantedCount)
  list(GET have ${wantedCount} site)
  message(FATAL_ERROR "expect_draws: ${REPLAY} draws ${haveCount} times, the list ${EXPECTED} "
                      "${wantedCount}: the first draw past the list is at ${site}.")
endif()
if(haveCount LESS wantedCount)
  list(GET wanted ${haveCount} want)
  message(FATAL_ERROR "expect_draws: ${REPLAY} draws ${haveCount} times, the list ${EXPECTED} "
                      "${wantedCount}: the first draw missing is at ${want}.")
endif()
message(STATUS "expect_draws: ${haveCount} draws at the sites of ${EXPECTED}")
