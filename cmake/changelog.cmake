# Reads packaging/changelog, the release history in Debian's changelog
# format (newest first), which the package ships as changelog.gz. Its
# newest entry must be the project's version, so a version cannot be built
# without its entry and a date; the AppStream metainfo and the manual page
# take the releases and the date from it.
#
# Sets COINLARK_RELEASE_DATE (YYYY-MM-DD, the project version's release) and
# COINLARK_RELEASES (the metainfo's <release> elements, one per entry).
set(COINLARK_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${COINLARK_CHANGELOG})
file(READ ${COINLARK_CHANGELOG} changelog_text)

# "coinlark (VERSION) DISTRIBUTION; urgency=..." opens an entry and
# " -- NAME <MAIL>  Day, DD Mon YYYY HH:MM:SS +ZZZZ" closes it.
string(REGEX MATCHALL "(^|\n)coinlark \\([^)\n]+\\)" entry_heads "${changelog_text}")
string(REGEX MATCHALL "\n -- [^\n]*" entry_trailers "${changelog_text}")
list(LENGTH entry_heads entry_count)
list(LENGTH entry_trailers trailer_count)
if(entry_count EQUAL 0 OR NOT entry_count EQUAL trailer_count)
  message(FATAL_ERROR "${COINLARK_CHANGELOG}: ${entry_count} entries with ${trailer_count} "
                      "sign-off lines; each entry needs both")
endif()

set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(COINLARK_RELEASES "")
math(EXPR last "${entry_count} - 1")
foreach(i RANGE ${last})
  list(GET entry_heads ${i} head)
  list(GET entry_trailers ${i} trailer)
  string(REGEX REPLACE ".*\\(([^)]+)\\)" "\\1" version "${head}")
  if(NOT trailer MATCHES "  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${COINLARK_CHANGELOG}: no date in \"${trailer}\"")
  endif()
  set(year ${CMAKE_MATCH_3})
  list(FIND month_names ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${COINLARK_CHANGELOG}: no month \"${CMAKE_MATCH_2}\"")
  endif()
  math(EXPR month "${month} + 1")
  set(day ${CMAKE_MATCH_1})
  if(month LESS 10)
    set(month 0${month})
  endif()
  if(day LESS 10)
    set(day 0${day})
  endif()
  if(i EQUAL 0)
    if(NOT version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${COINLARK_CHANGELOG}: its newest entry is ${version}, the project "
                          "is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
    endif()
    set(COINLARK_RELEASE_DATE ${year}-${month}-${day})
  else()
    string(APPEND COINLARK_RELEASES "\n")
  endif()
  string(APPEND COINLARK_RELEASES "    <release version=\"${version}\" date=\"${year}-${month}-${day}\"/>")
endforeach()
