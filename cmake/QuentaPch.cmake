# Precompiled headers shared across the tree.
#
# Most of the compile time of a source file here is spent parsing the same standard-library, Qt and
# GoogleTest headers. quenta_apply_pch(), called once after every module is declared, gives each
# C++ target one of a few shared precompiled headers through REUSE_FROM, so those headers are
# parsed once per build instead of once per file:
#   - Qt flavour: targets whose link closure holds Qt (they then link Qt6::Widgets) get the standard headers and the
#     common Qt widget headers; other targets get the standard headers only;
#   - test flavour: targets whose link closure holds GoogleTest also get gtest (and the
#     test path macros of QuentaTestPaths.h, which then need no forced include of their own);
#   - paths flavour: benchmarks and test-support targets outside the test flavour that take the
#     test path macros (quenta_test_paths) get them in their precompiled header too. The header
#     of the macros is forced in ahead of everything else, and GCC uses a precompiled header only
#     when it comes first: given separately, it made those sources parse every header anew;
#   - programs and libraries compile with different code models (-fPIE against -fPIC), and the
#     test programs at -O0 against the build's level; each combination has its own host (GCC
#     refuses, or worse, miscompiles, a precompiled header used at another code model or level).
#     Qt compiles every user with -fPIC (after CMake's -fPIE), so a program and a library that
#     both use Qt compile alike and share one host; the benchmarks without Qt are given -fPIC
#     for the same end.
# A host is a small target of its own that builds nothing but its precompiled header. GCC builds,
# and the clang fuzz build (QUENTA_FUZZ: every target there has the same sanitizer options). Clang
# refuses a precompiled header made with other language options, so there the libFuzzer programs
# themselves (-fsanitize=fuzzer) and targets with default symbol visibility compile without.
# QUENTA_PCH=OFF turns it off.

option(QUENTA_PCH "Share precompiled headers across targets (GCC)" ON)

set(QUENTA_PCH_STD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <mutex> <set> <sstream> <string> <thread> <unordered_map> <vector>)
set(QUENTA_PCH_QT_HEADERS
    <QApplication> <QWidget> <QDialog> <QPainter> <QImage> <QPixmap> <QString> <QStringList>
    <QLabel> <QComboBox> <QLineEdit> <QPushButton> <QCheckBox> <QAbstractButton> <QTableWidget>
    <QTimer> <QDir> <QFile> <QMouseEvent> <QKeyEvent> <QTemporaryDir> <QFont> <QColor> <QVBoxLayout>)
# GoogleTest alone: no test uses gmock, and its headers would add their template instantiations
# (done anew in every unit that uses the precompiled header) to every test source.
set(QUENTA_PCH_TEST_HEADERS <gtest/gtest.h>)
# What a test unit still pays before its own code (about 1 CPU-s on the Qt test host, 0.6-0.8 on the
# others) is GCC instantiating the templates that these headers' own inline functions use: the
# C++20 standard headers about 0.35 s, gtest about 0.4 (mostly its string matcher classes), the Qt
# headers about 0.5. GCC does that work at the end of every unit and cannot keep it in a precompiled
# header, but it is the same work a unit pays when it includes those headers itself (measured on
# a real test batch: the same instantiation memory with and without the precompiled header), and
# almost every test unit does. `extern template` does not spare it at -O0: GCC still instantiates
# the inline members of such a class, in case they are inlined. Leaving the widget headers that
# few tests use out of the Qt test host saved less per unit than the run-to-run noise, while the
# units that use them would parse them again, so the lists stay as they are.

# True in <out> when <target>'s link closure holds <wanted> (a target name).
function(quenta_links_to target wanted out)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    get_target_property(type ${item} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:X> and similar wrappers: keep the name inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^[A-Za-z0-9_:.+-]+$")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The host of one flavour, made on first use; its name in <out>.
function(quenta_pch_host kind qt test paths o0 out)
  set(host QuentaPch_${kind})
  if(qt)
    string(APPEND host _qt)
  endif()
  if(test)
    string(APPEND host _test)
  elseif(paths)
    string(APPEND host _paths)
  endif()
  if(o0)
    string(APPEND host _o0)
  endif()
  if(NOT TARGET ${host})
    set(source ${CMAKE_BINARY_DIR}/generated/pch/${host}.cpp)
    if(kind STREQUAL "exe")
      file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(${host} EXCLUDE_FROM_ALL ${source})
    else()
      file(CONFIGURE OUTPUT ${source} CONTENT "// Host of a shared precompiled header.\n")
      add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
    endif()
    set(headers ${QUENTA_PCH_STD_HEADERS})
    if(qt)
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
      list(APPEND headers ${QUENTA_PCH_QT_HEADERS})
    endif()
    if(o0)
      # As the test programs compile (quenta_add_test): GCC must see one optimisation level on
      # both sides of a precompiled header.
      target_compile_options(${host} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
    endif()
    if(test)
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
      # Through an include path, not by its path in the checkout, so the precompiled header is
      # the same in every clone and a compiler cache serves its users there too.
      list(APPEND headers ${QUENTA_PCH_TEST_HEADERS} <QuentaTestPaths.h>)
      target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    elseif(paths)
      list(APPEND headers <QuentaTestPaths.h>)
      target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# Every buildsystem target below <dir>, in <out>.
function(quenta_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quenta_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(quenta_apply_pch)
  if(NOT QUENTA_PCH)
    return()
  endif()
  set(clang FALSE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND QUENTA_FUZZ)
    set(clang TRUE)
  elseif(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  # Whether Qt gives its users -fPIC, which then overrides a program's -fPIE (checked with GCC).
  set(qt_pic FALSE)
  if(TARGET Qt6::Core AND NOT clang)
    get_target_property(qt_options Qt6::Core INTERFACE_COMPILE_OPTIONS)
    if(qt_options AND "-fPIC" IN_LIST qt_options)
      set(qt_pic TRUE)
    endif()
  endif()
  quenta_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^QuentaPch_" OR target STREQUAL "QuentaTestPaths")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(kind exe)
    elseif(type MATCHES "^(SHARED|STATIC|OBJECT|MODULE)_LIBRARY$")
      set(kind lib)
    else()
      continue()
    endif()
    # Only targets that compile C++ sources of their own.
    get_target_property(sources ${target} SOURCES)
    set(has_cxx FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|cc|cxx)$")
        set(has_cxx TRUE)
        break()
      endif()
    endforeach()
    if(NOT has_cxx)
      continue()
    endif()
    get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own_pch OR reused)
      continue()
    endif()
    if(clang)
      get_target_property(options ${target} COMPILE_OPTIONS)
      get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
      get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
      if(options MATCHES "-fsanitize=fuzzer(;|$)" OR NOT visibility STREQUAL "hidden" OR NOT inlines)
        continue()
      endif()
    endif()
    quenta_links_to(${target} Qt6::Core qt)
    quenta_links_to(${target} GTest::gtest test)
    if(NOT test)
      quenta_links_to(${target} GTest::GTest test)
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(o0 FALSE)
    if(options MATCHES ":-O0>")
      set(o0 TRUE)
    endif()
    set(paths FALSE)
    if(options AND "${PROJECT_SOURCE_DIR}/cmake/QuentaTestPaths.h" IN_LIST options)
      set(paths TRUE)
    endif()
    set(host_kind ${kind})
    if(qt AND qt_pic)
      set(host_kind lib)
    elseif(kind STREQUAL "exe" AND (test OR paths) AND NOT o0 AND NOT clang)
      # The benchmarks without Qt compile with -fPIC too (after CMake's -fPIE, as Qt's users do), so
      # they share the test-support libraries' hosts: two headers fewer.
      target_compile_options(${target} PRIVATE -fPIC)
      set(host_kind lib)
    endif()
    quenta_pch_host(${host_kind} "${qt}" "${test}" "${paths}" "${o0}" host)
    if(test OR paths)
      # The test path header is part of the test and paths hosts' precompiled header.
      get_target_property(options ${target} COMPILE_OPTIONS)
      list(FIND options ${PROJECT_SOURCE_DIR}/cmake/QuentaTestPaths.h at)
      if(at GREATER 0)
        math(EXPR flag "${at} - 1")
        list(REMOVE_AT options ${flag} ${at})
        set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
      endif()
    endif()
    if(test)
      target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    endif()
    if(qt)
      target_link_libraries(${target} PRIVATE Qt6::Widgets)
    endif()
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
  endforeach()
endfunction()
