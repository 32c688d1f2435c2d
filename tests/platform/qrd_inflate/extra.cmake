find_package(ZLIB REQUIRED)
target_link_libraries(${TEST_TARGET} PRIVATE QRD_Inflate ZLIB::ZLIB)
