# plovik is a program: the tests run it (a program cannot be linked).
target_link_libraries(${TEST_TARGET} PRIVATE win32)
target_compile_definitions(${TEST_TARGET} PRIVATE PLOVIK_PROGRAM="$<TARGET_FILE:plovik>")
add_dependencies(${TEST_TARGET} plovik)
