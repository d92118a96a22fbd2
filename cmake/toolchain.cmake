# Compiler flags, the compiler cache and the precompiled header.

set(common_flags -std=c++20 -pthread -fwrapv -ffp-contract=off -DFMT_SHARED)
# A tester's build is a debug build to the code (the tools and the game's debug log), without the checks.
if(VELMORA_TESTER AND NOT VELMORA_DEV)
  list(APPEND common_flags -DVELMORA_DEV)
endif()
if(VELMORA_DEV)
  # A null or misaligned access stops at a trap rather than in the checks' reporter. Each reported check keeps a record
  # of its place in writable data, these two kinds made up nearly all of it (80 of a test program's 83 MB), and the
  # leak check at the end of every test process reads all writable data. The address checker reports a trap with its
  # place and stack (handle_sigill, beside the leak checker's options in the engine).
  set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=undefined
                 -fsanitize-trap=null,alignment)
  list(APPEND common_flags ${sanitizers} -g1 -fno-omit-frame-pointer -DVELMORA_DEV -D_GLIBCXX_ASSERTIONS)
  set(engine_flags ${common_flags} -O1)
  set(game_flags ${common_flags} -O0)
  # For the few build tools' files whose own checks are left to their tests: the same code, optimised and unchecked.
  set(unchecked_flags ${common_flags} -O2)
  list(REMOVE_ITEM unchecked_flags ${sanitizers})
  add_compile_options(-Werror)
  # At a fixed address the checked programs start without relocating their data first, which each test process does.
  add_link_options(${sanitizers} -no-pie)
  # The line tables are a quarter of each checked program; packed, a build takes far less disk. zstd packs them
  # smaller than zlib and in less time, which each relink of a test program after an edit waits for; the debugger and
  # the sanitizers' symbolizer read both.
  add_link_options(-Wl,--compress-debug-sections=zstd)
  # With the sanitizers' runtime as a library of its own, the leak check at each exit tells the font libraries' known
  # leaks apart without reading the debugging information of the whole program, which took most of a second. The fuzzer
  # wants the runtime linked in: a target says so with the property STATIC_SANITIZERS.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                  OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${sanitizer_runtime}" AND EXISTS "${sanitizer_runtime}")
    get_filename_component(sanitizer_folder ${sanitizer_runtime} DIRECTORY)
    set(shared_runtime -shared-libasan -Wl,-rpath,${sanitizer_folder})
    add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:STATIC_SANITIZERS>>>:${shared_runtime}>")
  endif()
else()
  set(engine_flags ${common_flags} -O2 -DNDEBUG)
  set(game_flags ${engine_flags})
endif()
set(test_flags ${game_flags} -DVELMORA_TESTS -DGTEST_HAS_PTHREAD=1)

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                    -Wno-missing-designated-field-initializers -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# The standard library's own stable_sort calls a function that it has deprecated.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-pthread)

# Each checked program that holds the game takes gigabytes to link: one such link at a time (velmora_links) keeps a
# parallel build within memory. Archives and the engine's test program link beside them, outside the line: there they
# held it up, since ninja starts a link that waits in a line only once every compile listed before it has started, and
# the engine's tests, ready early, kept the game's archive waiting, and the packer after it, for most of a cold build.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS link_jobs=1)
function(velmora_links)
  set_target_properties(${ARGN} PROPERTIES JOB_POOL_LINK link_jobs)
endfunction()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Thin archives name their objects instead of copying them. mold reads the members' own symbols and needs no index,
# which for the game's archive took most of the two seconds of writing it after each edit.
if(MOLD)
  set(archive_index S)
else()
  set(archive_index s)
endif()
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qc${archive_index}T <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> q${archive_index}T <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# The compiler cache keeps no result of a compile during which one of its files changed, which it tells by the file's
# times: a header edited while a build runs would otherwise be stored with its new content and the object of its old.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
  set(precompiled_folder $ENV{XDG_CACHE_HOME}/velmora)
else()
  set(precompiled_folder $ENV{HOME}/.cache/velmora)
endif()

# Defines the interface target NAME, which gives its users the remaining arguments as flags and a header precompiled
# with them. The header lives outside the checkout, at a path that depends only on what goes into it: that is what lets
# ccache serve a second checkout. A header not yet made is made by velmora_precompile().
function(velmora_flags name)
  set(source ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${ARGN} -x c++ -E - INPUT_FILE ${source} OUTPUT_VARIABLE text
                  COMMAND_ERROR_IS_FATAL ANY)
  string(MD5 key "${CMAKE_CXX_COMPILER_VERSION} ${ARGN} ${text}")
  set(header ${precompiled_folder}/${key}.h)
  if(NOT EXISTS ${header}.pch)
    set_property(GLOBAL APPEND PROPERTY velmora_unmade_headers ${header})
    set_property(GLOBAL PROPERTY velmora_flags_of_${key} ${ARGN})
  endif()
  # An emptied cache folder makes the next build configure again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header}.pch)

  add_library(${name} INTERFACE)
  target_compile_options(${name} INTERFACE ${ARGN} "SHELL:-Xclang -fno-pch-timestamp"
                                           "SHELL:-include-pch '${header}.pch'")
  set_property(GLOBAL PROPERTY velmora_flags_${name} ${ARGN})
  set_property(GLOBAL PROPERTY velmora_header_${name} ${header})
endfunction()

# Defines the interface target NAME: the flags of the target BASE that velmora_flags() defined, and a header that the
# build precompiles with them, which holds BASE's header and the project's own headers that follow, named from the
# include path. Those are the headers that most of the code of NAME includes, whose parsing took a large part of
# each of its compiles. The build makes the header again whenever one of them changes, before anything that uses it
# compiles; an object lists them all as its own. The header is made in the build folder and knows its checkout's
# paths, so the compiler cache is given a checksum to take in its place (CCACHE_PCH_EXTSUM): its own command, less
# the checkout's path. What the header holds, the cache reads from the files that each object lists.
function(velmora_headers name base)
  get_property(flags GLOBAL PROPERTY velmora_flags_${base})
  get_property(base_header GLOBAL PROPERTY velmora_header_${base})
  set(header ${PROJECT_BINARY_DIR}/precompiled/${name}.h)
  set(text "// Made by the build: the headers that most of this code includes, precompiled once.\n")
  foreach(included IN LISTS ARGN)
    string(APPEND text "#include \"${included}\"\n")
  endforeach()
  file(WRITE ${header}.new "${text}")
  file(COPY_FILE ${header}.new ${header} ONLY_IF_DIFFERENT)
  file(REMOVE ${header}.new)

  get_directory_property(options COMPILE_OPTIONS)
  set(search -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/tests -I${PROJECT_SOURCE_DIR}/tools)
  set(command ${CMAKE_CXX_COMPILER} ${options} ${flags} ${search} -Xclang -fno-pch-timestamp -include-pch
              ${base_header}.pch -fpch-instantiate-templates -x c++-header ${header} -o ${header}.pch -MD -MF
              ${header}.d)
  string(REPLACE "${PROJECT_SOURCE_DIR}/" "" sum "${CMAKE_CXX_COMPILER_VERSION} ${command}")
  string(REPLACE "${PROJECT_BINARY_DIR}/" "" sum "${sum}")
  file(WRITE ${header}.pch.sum.new "${sum}\n")
  file(COPY_FILE ${header}.pch.sum.new ${header}.pch.sum ONLY_IF_DIFFERENT)
  file(REMOVE ${header}.pch.sum.new)
  set(libraries PkgConfig::engine_libraries)
  add_custom_command(OUTPUT ${header}.pch
                     COMMAND ${command} "-isystem$<JOIN:$<TARGET_PROPERTY:${libraries},INTERFACE_INCLUDE_DIRECTORIES>,;-isystem>"
                     DEPENDS ${header} DEPFILE ${header}.d COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name}_header DEPENDS ${header}.pch)

  add_library(${name} INTERFACE)
  target_compile_options(${name} INTERFACE ${flags} "SHELL:-Xclang -fno-pch-timestamp"
                                           "SHELL:-include-pch '${header}.pch'")
  add_dependencies(${name} ${name}_header)
endfunction()

# Makes the headers that velmora_flags() found missing, all at once: each is a few seconds of one core, and a fresh
# machine makes them all before the build can start. Another configure that makes the same header waits for this one.
function(velmora_precompile)
  get_property(headers GLOBAL PROPERTY velmora_unmade_headers)
  if(NOT headers)
    return()
  endif()
  # Two kinds of code built with the same flags share one header, and a second lock of it here would fail.
  list(REMOVE_DUPLICATES headers)
  file(MAKE_DIRECTORY ${precompiled_folder})
  set(commands)
  foreach(header IN LISTS headers)
    file(LOCK ${header}.lock GUARD FUNCTION)
    if(EXISTS ${header}.pch)
      continue()
    endif()
    get_filename_component(key ${header} NAME_WE)
    get_property(flags GLOBAL PROPERTY velmora_flags_of_${key})
    file(COPY_FILE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h ${header})
    # One execute_process runs its commands side by side; none of them reads its input or writes its output.
    list(APPEND commands COMMAND ${CMAKE_CXX_COMPILER} ${flags} -Xclang -fno-pch-timestamp -fpch-instantiate-templates
         -x c++-header ${header} -o ${header}.new)
  endforeach()
  if(commands)
    execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE errors)
    foreach(result IN LISTS results)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "A precompiled header failed (${results}):\n${errors}")
      endif()
    endforeach()
  endif()
  foreach(header IN LISTS headers)
    if(EXISTS ${header}.new)
      file(RENAME ${header}.new ${header}.pch)
    endif()
  endforeach()
endfunction()

velmora_flags(engine_options ${engine_flags})
velmora_flags(game_options ${game_flags})
velmora_flags(test_options ${test_flags})
velmora_precompile()
