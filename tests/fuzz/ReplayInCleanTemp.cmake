# Replays a fuzz target's corpus with TMPDIR pointing at an empty folder of its own, and fails when
# the run fails or leaves anything behind there (a target's temporary file outliving its run).
#   cmake -DTARGET=<fuzz binary> -DARGS=<arguments, ;-separated> -DTEMP=<folder> -P ReplayInCleanTemp.cmake
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TEMP} ${TARGET} ${ARGS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed: ${result}")
endif()
file(GLOB left ${TEMP}/*)
if(left)
  message(FATAL_ERROR "${TARGET} left files behind: ${left}")
endif()
file(REMOVE_RECURSE ${TEMP})
