# Read by cpack each time it makes a package (CPACK_PROJECT_CONFIG_FILE).
# CPack takes every time in the package (its files', its archives' members',
# the gzip headers') from SOURCE_DATE_EPOCH when that is set, so one commit
# gives the same package whenever and wherever it is made. Unless the caller
# has set it: the commit's time, or outside a git checkout the time of the
# changelog's newest entry.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_COINLARK_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE coinlark_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE coinlark_status ERROR_QUIET)
  if(NOT coinlark_status EQUAL 0 OR coinlark_epoch STREQUAL "")
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_COINLARK_SOURCE_DIR}/packaging/changelog"
                            -S Timestamp
                    OUTPUT_VARIABLE coinlark_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE coinlark_status)
    if(NOT coinlark_status EQUAL 0 OR coinlark_epoch STREQUAL "")
      message(FATAL_ERROR "no time for the package's files: set SOURCE_DATE_EPOCH")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${coinlark_epoch}")
endif()
