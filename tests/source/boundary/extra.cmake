# Test hooks of the platform layer and the utility library's log capture.
target_link_libraries(${TEST_TARGET} PRIVATE win32 mfc QRD_Toolkit)
