# Precompiled headers, each made once per tree and reused by every target of
# its kind, so that the standard, GoogleTest and Qt headers are parsed once
# instead of in every file. They only pay without a compiler cache (a cache
# cannot store files that use them), so scripts/build turns them off when it
# builds through one (CMAKE_DISABLE_PRECOMPILE_HEADERS).
#
# A target reusing another's header must be compiled with the same options;
# where they differ GCC says so (-Winvalid-pch) and reads the headers
# itself, so a mismatch costs time, never correctness.

set(QM_PCH_STANDARD ${PROJECT_SOURCE_DIR}/cmake/pch/StandardHeaders.h)
set(QM_PCH_WIDGETS ${PROJECT_SOURCE_DIR}/cmake/pch/WidgetHeaders.h)
set(QM_PCH_TESTS ${PROJECT_SOURCE_DIR}/cmake/pch/TestHeaders.h)

# The window libraries reuse the header of qm_core_ui, the lowest of them.
function(qm_reuse_widget_headers)
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM qm_core_ui)
  endforeach()
endfunction()
