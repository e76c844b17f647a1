# Plays the same levels twice with the same seed: the per-level lines (wall-clock figures aside) must
# be identical, every level must end, and the summary must be the last line.
#   cmake -DDRAPA=<drapa> -DWORK=<dir> -P BotReplay.cmake
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  execute_process(COMMAND ${DRAPA} --headless --bot --levels 2 --seed 11 --data-dir ${WORK}/${run}
    OUTPUT_VARIABLE out_${run} ERROR_QUIET RESULT_VARIABLE rc_${run})
  if(NOT rc_${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc_${run}}:\n${out_${run}}")
  endif()
  string(REGEX REPLACE "wall_ms=[0-9]+" "" out_${run} "${out_${run}}")
  string(REGEX REPLACE "speed=[0-9]+x" "" out_${run} "${out_${run}}")
endforeach()
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "the runs differ:\n--- a\n${out_a}--- b\n${out_b}")
endif()
string(REGEX MATCHALL "level [0-9]+ template=" levels "${out_a}")
list(LENGTH levels count)
if(NOT count EQUAL 2 OR NOT out_a MATCHES "bot: levels=2 [^\n]*\n$")
  message(FATAL_ERROR "expected two level lines and the summary last:\n${out_a}")
endif()
message(STATUS "replay identical:\n${out_a}")
