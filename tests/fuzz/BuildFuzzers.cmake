# Builds the fuzz tree with the job cap of the build that runs it, read when it runs:
# CMAKE_BUILD_PARALLEL_LEVEL (what `./run` sets and `cmake --build` itself honours), else POEM_BUILD_JOBS,
# else the cap given when the tree was configured (-D JOBS=...), else the build tool's own default.
# -D DIR=<fuzz build folder> [-D JOBS=N]
set(jobs "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
if(NOT jobs)
  set(jobs "$ENV{POEM_BUILD_JOBS}")
endif()
if(NOT jobs)
  set(jobs "${JOBS}")
endif()
set(parallel)
if(jobs)
  set(parallel -j ${jobs})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${DIR} ${parallel} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz build failed")
endif()
