# Runs one screen of a program headless through the software renderer and through the GL renderer
# (on an EGL pbuffer) and checks the two screenshots show the same screen (tests/tools/frame_match).
#   cmake -DPROGRAM=... -DARGS="a;b;..." -DOUT=dir -DMATCH=frame_match -P compare_screens.cmake
foreach(renderer software gl)
  file(REMOVE_RECURSE ${OUT}/${renderer})
  file(MAKE_DIRECTORY ${OUT}/${renderer})
  execute_process(COMMAND ${PROGRAM} --headless --renderer ${renderer} ${ARGS}
                          --user-data ${OUT}/${renderer} --screenshot ${OUT}/${renderer}.png
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --renderer ${renderer} failed (${status}):\n${log}")
  endif()
endforeach()
execute_process(COMMAND ${MATCH} ${OUT}/software.png ${OUT}/gl.png RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the GL renderer's screen differs from the software renderer's: ${OUT}/gl.png, ${OUT}/software.png")
endif()
