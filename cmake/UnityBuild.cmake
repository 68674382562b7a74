# Without a compiler cache scripts/build compiles each target's sources in
# batches (CMAKE_UNITY_BUILD): the Qt, standard and GoogleTest headers that
# most files include are then read once a batch instead of once a file, and
# reading them was most of a cold build's time.

# In a batch every file is an included one, so GCC would warn about each
# test class deriving from a fixture in an anonymous namespace.
if(CMAKE_UNITY_BUILD)
  add_compile_options(-Wno-subobject-linkage)
endif()

# Files in a batch share one translation unit, so their file-local names must
# not clash. The files below clash with another file of their target and are
# compiled alone. A new file that fails only in a batched build belongs in
# this list; scripts/check-batches shows such clashes without waiting for a
# cold build.
# qm_batch_exceptions, called once every folder has been added, applies it.
set(qm_compiled_alone
  bench/draw/GeneratedSchema.cpp
  src/browse/tree/TreeWindow.cpp
  src/core/Startup.cpp
  src/diagram/PageDressing.cpp
  src/diagram/SchemaDrawingRun.cpp
  src/diagram/SchemaPage.cpp
  src/draw/layout/CalloutsBeside.cpp
  src/draw/layout/CirclesOfLinkedCards.cpp
  src/draw/layout/LabelPlacement.cpp
  src/draw/layout/RankRouting.cpp
  src/draw/layout/WideLevels.cpp
  src/sql/windows/TableProceduresWindow.cpp
  tools/SqlCommands.cpp
  tools/drawcheck/DrawingCheck.cpp
  tests/browse/tree/TreeWindowTest.cpp
  tests/core/DatabaseSideFilesTest.cpp
  tests/core/ProgramFolderTest.cpp
  tests/diagram/RunTempFolderTest.cpp
  tests/draw/DrawingCheckTest.cpp
  tests/draw/LayoutTest.cpp
  tests/draw/RenderingTest.cpp
  tests/draw/VsdxWriterTest.cpp
  tests/look/ColorsWindowTest.cpp
  tests/look/SkinnedLookTest.cpp
)

# A source file's properties belong to each folder whose targets use it, so
# they are set in every folder of the project.
function(qm_project_folders folder out)
  set(found ${folder})
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subfolders)
    qm_project_folders(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(qm_batch_exceptions)
  list(TRANSFORM qm_compiled_alone PREPEND ${PROJECT_SOURCE_DIR}/)
  qm_project_folders(${PROJECT_SOURCE_DIR} folders)
  set_source_files_properties(${qm_compiled_alone} DIRECTORY ${folders}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
