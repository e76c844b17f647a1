# The play check must fail on a level nobody can win: a copy of the content whose classic set holds
# one template with a wall across the whole road, played with --set classic.
#   cmake -DCHECKER=<drapa-content-check> -DDRAPA=<drapa> -DCONTENT=<content> -DFIXTURE=<dir> -DWORK=<dir> -P ...
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
# file(COPY) skips a file whose time stamp matches, and a checkout gives both the same one.
file(GLOB_RECURSE fixture_files RELATIVE ${FIXTURE} ${FIXTURE}/*)
foreach(f ${fixture_files})
  get_filename_component(dir ${WORK}/content/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FIXTURE}/${f} ${WORK}/content/${f})
endforeach()
execute_process(COMMAND ${CHECKER} --play --set classic -j 1 --drapa ${DRAPA} --work-dir ${WORK}/runs ${WORK}/content
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "FAIL Classic Levels / Unwinnable Fixture \\(prefabs/levels/unwinnable, level 1, seed 3\\): the bot cannot win it")
  message(FATAL_ERROR "the failure does not name the set and template:\n${out}")
endif()
if(NOT out MATCHES "Classic Levels +Unwinnable Fixture +1 +6 +3 lost +lost")
  message(FATAL_ERROR "the table lacks the template's row:\n${out}")
endif()
message(STATUS "the play check fails on the fixture:\n${out}")
