# scripts/folder-graph on a scratch copy of src/game and src/content with one include that runs
# back up (the game context including the run controller): the check must fail and name the
# folders of the cycle and the include that closes it. The clean tree must pass.
#   cmake -DSOURCE_DIR=<repo> -DSCRATCH=<folder> -P FolderGraphCycle.cmake
set(check ${SOURCE_DIR}/scripts/folder-graph)

execute_process(COMMAND ${check} RESULT_VARIABLE clean_rc OUTPUT_VARIABLE clean_out ERROR_VARIABLE clean_err)
if(NOT clean_rc EQUAL 0)
  message(FATAL_ERROR "the tree itself has a folder cycle:\n${clean_out}${clean_err}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/src)
file(COPY ${SOURCE_DIR}/src/game ${SOURCE_DIR}/src/content DESTINATION ${SCRATCH}/src)
file(APPEND ${SCRATCH}/src/game/context/Run.h "\n#include \"game/run/GameManager.h\"\n")

execute_process(COMMAND ${check} --root ${SCRATCH} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${SCRATCH})
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a planted cycle was not reported (exit ${rc}):\n${out}${err}")
endif()
foreach(expected "game/context" "game/run" "game/context -> game/run" "game/context/Run.h includes game/run/GameManager.h")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report does not name \"${expected}\":\n${err}")
  endif()
endforeach()
message(STATUS "planted cycle reported:\n${err}")
