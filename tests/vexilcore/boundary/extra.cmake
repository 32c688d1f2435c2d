# The boundary test loads the built library itself.
target_compile_definitions(${TEST_TARGET} PRIVATE VEXILCORE_LIB="$<TARGET_FILE:vexilcore>")
target_link_libraries(${TEST_TARGET} PRIVATE ${CMAKE_DL_LIBS})
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/examples/vexil_assembly")
