# The kernel is a shared library of its own name; the tests use its boundary.
target_link_libraries(${TEST_TARGET} PRIVATE QRD_Kernel)
