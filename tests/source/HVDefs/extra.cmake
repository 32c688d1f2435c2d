# The utility library is not linked: these tests reach it only through the
# module's delayed loading, from the folder they name.
target_compile_definitions(${TEST_TARGET} PRIVATE
  TOOLKIT_DIR="$<TARGET_FILE_DIR:QRD_Toolkit>" MFC_LIBRARY="$<TARGET_FILE:mfc>")
add_dependencies(${TEST_TARGET} QRD_Toolkit)
