# Writes the version header (OUT) with the project version (VERSION) and
# what `git describe` says of the source tree (SOURCE_DIR); run at every
# build, the header changes only when the description does.
execute_process(COMMAND git describe --tags --always --dirty
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR described STREQUAL "")
  set(described "ohne git")
endif()
file(WRITE "${OUT}.new"
     "#pragma once\n#define ZELSAP_VERSION \"${VERSION}\"\n#define ZELSAP_GIT_DESCRIBE \"${described}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
