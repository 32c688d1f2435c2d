# The fixture tests drive the engine through the analytic host.
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/examples/vexil_assembly")
