# Fills the program folder beside the executable from assets/.
# Run at build time with -DASSETS=... -DPROGRAM=... -DQM_TOOL=...
# A file is copied when it is missing or the asset is newer, so settings the
# program has written since survive a rebuild.

foreach(folder Database INI Skins Bitmaps reportfiles batchjobs AuditLogs Temp "visio files")
  file(MAKE_DIRECTORY "${PROGRAM}/${folder}")
endforeach()

foreach(folder INI Skins Bitmaps reportfiles)
  file(GLOB_RECURSE assets RELATIVE "${ASSETS}/${folder}" "${ASSETS}/${folder}/*")
  foreach(asset IN LISTS assets)
    set(from "${ASSETS}/${folder}/${asset}")
    set(to "${PROGRAM}/${folder}/${asset}")
    if(NOT EXISTS "${to}" OR "${from}" IS_NEWER_THAN "${to}")
      get_filename_component(dir "${to}" DIRECTORY)
      file(COPY "${from}" DESTINATION "${dir}")
    endif()
  endforeach()
endforeach()

# The database key must be readable by its owner only.
file(CHMOD "${PROGRAM}/INI/Database.Ini" PERMISSIONS OWNER_READ OWNER_WRITE)

set(db "${PROGRAM}/Database/records.db")
if(NOT EXISTS "${db}" OR "${ASSETS}/schema.sql" IS_NEWER_THAN "${db}")
  file(REMOVE "${db}")
  execute_process(COMMAND "${QM_TOOL}" init-db "${db}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not build ${db}")
  endif()
endif()
