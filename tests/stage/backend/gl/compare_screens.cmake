# Runs one screen of a program through the software renderer (headless) and through the GL renderer
# and checks the two screenshots show the same screen (tests/tools/frame_match). The GL run is
# headless on an EGL pbuffer, or with WINDOW=ON in a window of SDL's off-screen video driver (its
# GL context, the frame letter-boxed into the window's drawable; at a size the window takes whole).
#   cmake -DPROGRAM=... -DARGS="a;b;..." -DOUT=dir -DMATCH=frame_match [-DWINDOW=ON] -P compare_screens.cmake
foreach(renderer software gl)
  file(REMOVE_RECURSE ${OUT}/${renderer})
  file(MAKE_DIRECTORY ${OUT}/${renderer})
  set(run --headless)
  if(WINDOW AND renderer STREQUAL "gl")
    # SDL unloads Mesa when the window closes, and Mesa leaves its allocations behind.
    set(run ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0)
    set(command ${run} ${PROGRAM})
  else()
    set(command ${PROGRAM} --headless)
  endif()
  execute_process(COMMAND ${command} --renderer ${renderer} ${ARGS}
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
