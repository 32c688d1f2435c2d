# The boundary test loads the built library itself.
target_compile_definitions(${TEST_TARGET} PRIVATE VEXILCORE_LIB="$<TARGET_FILE:vexilcore>")
target_link_libraries(${TEST_TARGET} PRIVATE ${CMAKE_DL_LIBS})
