# Writes the build's commit and date into a header; run at every build, the
# header changes only when they do, so nothing rebuilds without a reason.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P BuildInfo.cmake
set(commit "неизвестна")
set(date "неизвестной даты")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE described
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND described)
    set(commit ${described})
    # The commit's own date: the same sources give the same text.
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE date
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
set(text "#pragma once\n// Written by the build: the commit and the date of the sources.\nnamespace kev::build {\ninline constexpr const char* Commit = \"${commit}\";\ninline constexpr const char* Date = \"${date}\";\ninline constexpr const char* Licence = \"${LICENCE}\";\n}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
