# Runs PROGRAM --help in an empty scratch folder: it must exit 0, print a
# usage on standard output and leave the folder empty (a helper that took
# "--help" for a file or folder name would have made one).
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${PROGRAM}" --help
  WORKING_DIRECTORY "${SCRATCH}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
file(GLOB left RELATIVE "${SCRATCH}" "${SCRATCH}/*" "${SCRATCH}/.*")
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${result}: ${err}")
endif()
if(NOT out MATCHES "[Uu]sage|benchmark")
  message(FATAL_ERROR "${PROGRAM} --help printed no usage on standard output: ${out}")
endif()
if(left)
  message(FATAL_ERROR "${PROGRAM} --help left ${left} behind")
endif()
