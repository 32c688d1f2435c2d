# The summary example is run on the sample as a host runs it.
if(BUILD_EXAMPLES)
  add_dependencies(${TEST_TARGET} qrd_project_summary)
  target_compile_definitions(${TEST_TARGET} PRIVATE
    SUMMARY_PROGRAM="$<TARGET_FILE:qrd_project_summary>")
endif()
