# Fills the program folder beside the executable from assets/.
# Run at build time with -DASSETS=... -DGENERATED=... -DPROGRAM=... -DQM_TOOL=...
# GENERATED holds the skins and bitmaps the build painted.
# Skins, bitmaps and the sample report are copied when missing or when the
# asset is newer. The INI files hold what the user set (skin, window
# placement, the key of the database beside them), each skin's own settings
# file the colours the settings window saves, and the database holds the
# user's schemas: they are made only when there are none.

foreach(folder Database INI Skins Bitmaps reportfiles batchjobs AuditLogs Temp "visio files")
  file(MAKE_DIRECTORY "${PROGRAM}/${folder}")
endforeach()

# A skin's own settings file, <skin>/<skin>.Ini: the user's colours.
function(is_skin_settings asset result)
  get_filename_component(dir "${asset}" DIRECTORY)
  get_filename_component(name "${asset}" NAME)
  string(TOLOWER "${name}" name)
  string(TOLOWER "${dir}.ini" own)
  if(dir AND name STREQUAL own)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# when: NEWER copies a missing file or a newer asset (but a skin's settings
# file only when missing), MISSING a missing file only.
function(copy_assets source folder when)
  file(GLOB_RECURSE assets RELATIVE "${source}/${folder}" "${source}/${folder}/*")
  foreach(asset IN LISTS assets)
    set(from "${source}/${folder}/${asset}")
    set(to "${PROGRAM}/${folder}/${asset}")
    set(replace FALSE)
    if(when STREQUAL "NEWER" AND "${from}" IS_NEWER_THAN "${to}")
      set(replace TRUE)
      if(folder STREQUAL "Skins")
        is_skin_settings("${asset}" users)
        if(users)
          set(replace FALSE)
        endif()
      endif()
    endif()
    if(NOT EXISTS "${to}" OR replace)
      get_filename_component(dir "${to}" DIRECTORY)
      file(COPY "${from}" DESTINATION "${dir}")
    endif()
  endforeach()
endfunction()

copy_assets("${ASSETS}" INI MISSING)
foreach(folder Skins Bitmaps reportfiles)
  copy_assets("${ASSETS}" "${folder}" NEWER)
endforeach()
foreach(folder Skins Bitmaps)
  copy_assets("${GENERATED}" "${folder}" NEWER)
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
