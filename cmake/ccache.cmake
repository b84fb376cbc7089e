# Every build folder compiles through ccache when it is installed: one cache
# for the release, test, bench and package builds and for every checkout of
# the project. The base folder and the unhashed working folder let two
# checkouts (or worktrees) hit each other's entries. A launcher given on the
# command line wins; -DZELSAP_CCACHE=OFF compiles without.
option(ZELSAP_CCACHE "Compile through ccache when it is installed" ON)
if(ZELSAP_CCACHE)
  find_program(ZELSAP_CCACHE_PROGRAM ccache)
  if(ZELSAP_CCACHE_PROGRAM)
    foreach(lang C CXX)
      if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
        set(CMAKE_${lang}_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
            ${ZELSAP_CCACHE_PROGRAM})
      endif()
    endforeach()
  endif()
endif()
