# Runs the fuzzer for a bounded time from the shipped tables as seeds, in a fresh scratch corpus.
# -D FUZZER=... -D SEEDS=... -D SCRATCH=...
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
  COMMAND ${FUZZER} -runs=3000 -max_total_time=20 -seed=1 -timeout=10 ${SCRATCH} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the configuration-table fuzzer found a failure (exit ${result})")
endif()
