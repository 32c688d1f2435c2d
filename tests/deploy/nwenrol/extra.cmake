target_link_libraries(${TEST_TARGET} PRIVATE win32_regsvr win32_reg)
target_compile_definitions(${TEST_TARGET} PRIVATE NWENROL_LIBRARY="$<TARGET_FILE:nwenrol>")
# A program that loads the library and exits without freeing it.
add_executable(nwenrol_load_and_exit ${CMAKE_CURRENT_LIST_DIR}/probe/LoadAndExit.cpp)
target_link_libraries(nwenrol_load_and_exit PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${TEST_TARGET} nwenrol_load_and_exit nwenrol)
target_compile_definitions(${TEST_TARGET} PRIVATE LOAD_AND_EXIT="$<TARGET_FILE:nwenrol_load_and_exit>")
