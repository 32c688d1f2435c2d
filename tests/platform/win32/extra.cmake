target_link_libraries(${TEST_TARGET} PRIVATE win32_reg win32_regsvr)
target_compile_definitions(${TEST_TARGET} PRIVATE REG_TOOL="$<TARGET_FILE:reg>"
                                                 WIN32_LIBRARY="$<TARGET_FILE:win32>")
add_dependencies(${TEST_TARGET} reg)
