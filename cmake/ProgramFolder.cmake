# Assembles the complete program folder beside the executable, so a fresh
# build runs at once.
add_custom_target(program_folder ALL
  COMMAND ${CMAKE_COMMAND}
    -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DGENERATED=${QUILLMAP_GENERATED_ASSETS}
    -DPROGRAM=${QUILLMAP_PROGRAM_DIR}
    -DQM_TOOL=$<TARGET_FILE:qm-tool>
    -P ${PROJECT_SOURCE_DIR}/cmake/AssembleProgramFolder.cmake
  COMMENT "Assembling the program folder"
  VERBATIM)
add_dependencies(program_folder qm-tool generated_assets)
add_dependencies(quillmap program_folder)

# An install is the same folder, read-only: the program then keeps its data
# in a per-user folder filled from it on first run.
include(GNUInstallDirs)
set(QUILLMAP_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quillmap)
install(TARGETS quillmap RUNTIME DESTINATION ${QUILLMAP_INSTALL_DIR})
install(DIRECTORY ${QUILLMAP_PROGRAM_DIR}/ DESTINATION ${QUILLMAP_INSTALL_DIR}
  PATTERN quillmap EXCLUDE
  PATTERN "ProcessLog.Txt" EXCLUDE
  PATTERN "ErrorLog.Txt" EXCLUDE
  # Each user's first run copies the key into a 0600 file of their own.
  PATTERN "Database.Ini" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
