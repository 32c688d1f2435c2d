target_link_libraries(${TEST_TARGET} PRIVATE win32_regsvr win32_reg)
target_compile_definitions(${TEST_TARGET} PRIVATE NWENROL_LIBRARY="$<TARGET_FILE:nwenrol>")
