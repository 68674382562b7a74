# Fills the program folder beside the executable from assets/.
# Run at build time with -DASSETS=... -DGENERATED=... -DPROGRAM=... -DQM_TOOL=...
# GENERATED holds the skins and bitmaps the build painted.
# A file is copied when it is missing or the asset is newer, so settings the
# program has written since survive a rebuild; the database is made only
# when there is none.

foreach(folder Database INI Skins Bitmaps reportfiles batchjobs AuditLogs Temp "visio files")
  file(MAKE_DIRECTORY "${PROGRAM}/${folder}")
endforeach()

function(copy_newer source folder)
  file(GLOB_RECURSE assets RELATIVE "${source}/${folder}" "${source}/${folder}/*")
  foreach(asset IN LISTS assets)
    set(from "${source}/${folder}/${asset}")
    set(to "${PROGRAM}/${folder}/${asset}")
    if(NOT EXISTS "${to}" OR "${from}" IS_NEWER_THAN "${to}")
      get_filename_component(dir "${to}" DIRECTORY)
      file(COPY "${from}" DESTINATION "${dir}")
    endif()
  endforeach()
endfunction()

foreach(folder INI Skins Bitmaps reportfiles)
  copy_newer("${ASSETS}" "${folder}")
endforeach()
foreach(folder Skins Bitmaps)
  copy_newer("${GENERATED}" "${folder}")
endforeach()

# The database key must be readable by its owner only.
file(CHMOD "${PROGRAM}/INI/Database.Ini" PERMISSIONS OWNER_READ OWNER_WRITE)

# An existing database holds the user's schemas, settings and schedules: it
# is never replaced. The program brings its tables up to date when it opens it.
set(db "${PROGRAM}/Database/records.db")
if(NOT EXISTS "${db}")
  execute_process(COMMAND "${QM_TOOL}" init-db "${db}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not build ${db}")
  endif()
endif()
