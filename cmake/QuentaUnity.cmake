# Unity batches for libraries, programs and test programs.
#
# Most of a source's compile time here is the Qt, standard-library and GoogleTest templates it
# instantiates; a batch of sources compiled as one translation unit instantiates each of them once.
# quenta_apply_unity(), called once after every module is declared, writes the batches itself
# instead of using CMake's UNITY_BUILD: a batch file includes its sources by a path relative to the
# batch file, so two clones write byte-identical batches and a compiler cache serves the second.
#
# Which targets are batched:
#   - test programs (quenta_add_test) unless declared NO_UNITY, as QUENTA_UNITY_TESTS says;
#   - every other library and program, as QUENTA_UNITY_LIBRARIES says, except those listed in
#     QUENTA_NO_UNITY_TARGETS or given the target property QUENTA_NO_UNITY: targets whose sources
#     define the same file-local names (helpers in anonymous namespaces, static functions), which
#     in one translation unit would clash or, worse, overload each other.
# Within a batched target, a source stays on its own when it is generated, used by another target
# too, has compile settings of its own, or declares a Qt meta-object (its moc output is included or
# compiled beside it); in a library or program also when it leaves a macro defined or has a
# using-directive at file scope that the scan cannot read. A library or program source with
# using-directives at file scope batches only with sources of its target that open the same
# namespaces (quenta_unity_batch). A target with fewer than two sources left is not batched.

option(QUENTA_UNITY_TESTS "Compile test programs in unity batches" ON)
option(QUENTA_UNITY_LIBRARIES "Compile libraries and programs in unity batches" ON)
set(QUENTA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
# A test program's sources mostly go into one batch: every translation unit that sees GoogleTest
# and Qt instantiates their header templates anew (about a processor second each, precompiled
# header or not), and a test program is built for itself alone, so one unit per program costs
# the least. The largest batches (27 sources) take the compiler about 750 MB.
set(QUENTA_UNITY_TEST_BATCH_SIZE 32 CACHE STRING "Sources per unity batch of a test program")

# Targets whose sources share file-local names (found by comparing the internal-linkage names of
# their objects, and by the batches that did not compile). Test programs say NO_UNITY in their own quenta_add_test instead.
# Empty now: every library and program names its file-local helpers after its source; a new one
# whose sources do not goes here until they do.
set(QUENTA_NO_UNITY_TARGETS)

# The C++ sources <target> lists (not those of generator expressions), as absolute paths, in <out>.
function(quenta_unity_cxx_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(found "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${dir}/${source}")
    endif()
    cmake_path(NORMAL_PATH source)
    list(APPEND found "${source}")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What of <source> reaches the sources after it in a batch, in <out>: "" when nothing does,
# "using:<namespaces>" when only using-directives at file scope do (the namespaces they name, sorted
# and joined by "+"), "open" when a macro is left defined or a directive is not one the scan reads
# (either could change what a later source's names mean).
function(quenta_unity_reach source out)
  file(READ "${source}" text)
  set(reach "")
  string(REGEX MATCHALL "(^|\n)using[ \t]+namespace[ \t]" directives "${text}")
  if(directives)
    # Each well-formed directive, without its semicolon (which the list would split at).
    string(REGEX MATCHALL "(^|\n)using[ \t]+namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*;" readable "${text}")
    list(LENGTH directives count)
    set(names "")
    foreach(directive IN LISTS readable)
      if(directive MATCHES "namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*)")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(LENGTH names read)
    if(NOT read EQUAL count)
      set(${out} open PARENT_SCOPE)
      return()
    endif()
    list(REMOVE_DUPLICATES names)
    list(SORT names)
    list(JOIN names "+" joined)
    set(reach "using:${joined}")
  endif()
  # Only the directive and its name: a definition's rest may end in a backslash.
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*(define|undef)[ \t]+[A-Za-z_][A-Za-z0-9_]*" lines "${text}")
  set(defined "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "(define|undef)[ \t]+([A-Za-z_][A-Za-z0-9_]*)$" found "${line}")
    if(CMAKE_MATCH_1 STREQUAL "define")
      list(APPEND defined ${CMAKE_MATCH_2})
    else()
      list(REMOVE_ITEM defined ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(defined)
    set(reach open)
  endif()
  set(${out} "${reach}" PARENT_SCOPE)
endfunction()

# The sources of <target> that may join a batch, as absolute paths, in <out>, and beside each in
# <out_reach> what of it reaches later sources of its batch (quenta_unity_reach; always "" in a test
# program, whose sources batch as they stand).
function(quenta_unity_sources target out out_reach)
  quenta_unity_cxx_sources(${target} sources)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(test ${target} QUENTA_TEST)
  set(kept "")
  set(kept_reach "")
  foreach(source IN LISTS sources)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${source}" generated)
    if(generated OR NOT EXISTS "${source}")
      continue()
    endif()
    get_property(users GLOBAL PROPERTY "QUENTA_UNITY_USERS:${source}")
    list(LENGTH users count)
    if(count GREATER 1)
      continue()
    endif()
    set(own FALSE)
    foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                     SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY SKIP_PRECOMPILE_HEADERS)
      get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    set(reach "")
    if(NOT test)
      quenta_unity_reach("${source}" reach)
      if(reach STREQUAL "open")
        continue()
      endif()
    endif()
    if(automoc)
      file(STRINGS "${source}" meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#[ \t]*include[ \t]*[\"<][^\">]*(\\.moc|moc_[^\">]*)[\">]")
      if(meta)
        continue()
      endif()
    endif()
    list(APPEND kept "${source}")
    # A list entry cannot be empty: "-" stands for a source that reaches nothing.
    if(reach STREQUAL "")
      set(reach "-")
    endif()
    list(APPEND kept_reach "${reach}")
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
  set(${out_reach} ${kept_reach} PARENT_SCOPE)
endfunction()

# Records, for every source of every C/C++ target, which targets list it.
function(quenta_unity_count_users targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    quenta_unity_cxx_sources(${target} sources)
    foreach(source IN LISTS sources)
      set_property(GLOBAL APPEND PROPERTY "QUENTA_UNITY_USERS:${source}" ${target})
    endforeach()
  endforeach()
endfunction()

# Compiles the batchable sources of <target> in batches of QUENTA_UNITY_BATCH_SIZE sources
# (QUENTA_UNITY_TEST_BATCH_SIZE in a test program). Sources that
# reach nothing batch together; a source whose using-directives reach the sources after it batches
# only with sources that open the same namespaces themselves, so the directive of one adds nothing
# to what the others' names mean. A group of fewer than two sources stays unbatched.
function(quenta_unity_batch target)
  quenta_unity_sources(${target} sources reaches)
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()
  # The sources that reach nothing first, so their batches stay as they were.
  set(groups - ${reaches})
  list(REMOVE_DUPLICATES groups)
  set(size ${QUENTA_UNITY_BATCH_SIZE})
  get_target_property(test ${target} QUENTA_TEST)
  if(test)
    set(size ${QUENTA_UNITY_TEST_BATCH_SIZE})
  endif()
  # A target whose headers cannot all meet in one unit gives its own size (target property).
  get_target_property(own_size ${target} QUENTA_UNITY_BATCH_SIZE)
  if(own_size)
    set(size ${own_size})
  endif()
  set(folder ${CMAKE_BINARY_DIR}/unity/${target})
  set(batches "")
  set(batched "")
  set(index 0)
  foreach(group IN LISTS groups)
    set(members "")
    foreach(source reach IN ZIP_LISTS sources reaches)
      if(reach STREQUAL group)
        list(APPEND members "${source}")
      endif()
    endforeach()
    list(LENGTH members members_count)
    if(members_count LESS 2)
      continue()
    endif()
    set(note "")
    if(NOT group STREQUAL "-")
      string(REPLACE "using:" "" opened "${group}")
      string(REPLACE "+" ", " opened "${opened}")
      set(note "; each opens the namespaces ${opened}")
    endif()
    set(content "")
    set(in_batch 0)
    foreach(source IN LISTS members)
      file(RELATIVE_PATH relative ${folder} ${source})
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL size)
        set(file ${folder}/batch_${index}.cxx)
        file(CONFIGURE OUTPUT ${file} CONTENT "/* Sources of ${target} compiled as one unit${note} (generated by CMake). */\n${content}")
        list(APPEND batches ${file})
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      set(file ${folder}/batch_${index}.cxx)
      file(CONFIGURE OUTPUT ${file} CONTENT "/* Sources of ${target} compiled as one unit${note} (generated by CMake). */\n${content}")
      list(APPEND batches ${file})
      math(EXPR index "${index} + 1")
    endif()
    list(APPEND batched ${members})
  endforeach()
  if(NOT batches)
    return()
  endif()
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch may hold two sources' types of one name in anonymous namespaces of headers.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(quenta_apply_unity)
  quenta_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(chosen "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$"
       OR target MATCHES "^QuentaPch_" OR target STREQUAL "QuentaTestPaths")
      continue()
    endif()
    get_target_property(test ${target} QUENTA_TEST)
    if(test)
      get_target_property(unity ${target} QUENTA_UNITY)
      if(NOT QUENTA_UNITY_TESTS OR NOT unity)
        continue()
      endif()
    else()
      get_target_property(excluded ${target} QUENTA_NO_UNITY)
      if(NOT QUENTA_UNITY_LIBRARIES OR excluded OR target IN_LIST QUENTA_NO_UNITY_TARGETS)
        continue()
      endif()
    endif()
    list(APPEND chosen ${target})
  endforeach()
  quenta_unity_count_users("${targets}")
  foreach(target IN LISTS chosen)
    quenta_unity_batch(${target})
  endforeach()
endfunction()
