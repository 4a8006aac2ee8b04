# Runs one fuzzer for a bounded time over its corpus folder and its seed folders.
# -D FUZZER=... -D CORPUS=... [-D SEEDS=dir|dir] [-D SECONDS=4] [-D FRESH=ON: empty the corpus first]
if(NOT SECONDS)
  set(SECONDS 4)
endif()
if(FRESH)
  file(REMOVE_RECURSE ${CORPUS})
endif()
file(MAKE_DIRECTORY ${CORPUS})
set(seed_dirs)
string(REPLACE "|" ";" SEEDS "${SEEDS}")
foreach(dir IN LISTS SEEDS)
  if(IS_DIRECTORY ${dir})
    list(APPEND seed_dirs ${dir})
  endif()
endforeach()
get_filename_component(name ${FUZZER} NAME)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${CORPUS}/../${name}- ${CORPUS} ${seed_dirs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${name} found a failure (exit ${result}); the input is kept beside ${CORPUS}")
endif()
