# The boundary test reads the library's export list and its dynamic symbols.
target_compile_definitions(${TEST_TARGET} PRIVATE
  NWKXWRAP_LIB="$<TARGET_FILE:nwkxwrap>"
  NWKXWRAP_EXPORTS="${CMAKE_SOURCE_DIR}/nwkxwrap/exports.txt")
