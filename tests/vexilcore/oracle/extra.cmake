# The oracle drives the engine through the assembly example's host.
target_include_directories(${TEST_TARGET} PRIVATE "${PROJECT_SOURCE_DIR}/examples/vexil_assembly")
