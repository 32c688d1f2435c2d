# The tests run the plovik program.
target_link_libraries(${TEST_TARGET} PRIVATE win32)
target_compile_definitions(${TEST_TARGET} PRIVATE PLOVIK_PROGRAM="$<TARGET_FILE:plovik>")
