# Build helpers for programs and libraries that use the window kit. Each puts files into the
# target's Qt resources under the path the kit looks them up by:
#   quenta_ui_add_translations(<target> TS_FILES a.ts ...)  .ts -> .qm at build time -> :/translator/<a>.qm
#   quenta_ui_add_layouts(<target> FILES a.ui ...)           -> :/layout/<a>.ui
#   quenta_ui_add_menus(<target> FILES a.xml ...)            -> :/smenu/<a>.xml
#   quenta_ui_add_kit_resources(<target> TYPE <type> FILES ...)  -> :/<type>/<file name>
# Any library or executable target will do (Qt links a static library's resource objects into
# the programs that use the library).

function(quenta_ui_add_kit_resources target)
  cmake_parse_arguments(R "" "TYPE" "FILES" ${ARGN})
  if(NOT R_TYPE OR NOT R_FILES)
    message(FATAL_ERROR "quenta_ui_add_kit_resources: TYPE and FILES are required")
  endif()
  string(TOLOWER "${R_TYPE}" type)
  set(files)
  foreach(f IN LISTS R_FILES)
    get_filename_component(abs "${f}" ABSOLUTE)
    get_filename_component(name "${abs}" NAME)
    set_source_files_properties("${abs}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    list(APPEND files "${abs}")
  endforeach()
  string(MAKE_C_IDENTIFIER "${target}_kit_${type}" rcname)
  qt_add_resources(${target} ${rcname} PREFIX "/${type}" FILES ${files})
endfunction()

function(quenta_ui_add_layouts target)
  cmake_parse_arguments(L "" "" "FILES" ${ARGN})
  quenta_ui_add_kit_resources(${target} TYPE layout FILES ${L_FILES})
endfunction()

function(quenta_ui_add_menus target)
  cmake_parse_arguments(M "" "" "FILES" ${ARGN})
  quenta_ui_add_kit_resources(${target} TYPE smenu FILES ${M_FILES})
endfunction()

function(quenta_ui_add_translations target)
  cmake_parse_arguments(T "" "" "TS_FILES" ${ARGN})
  if(NOT T_TS_FILES)
    message(FATAL_ERROR "quenta_ui_add_translations: TS_FILES is required")
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Core LinguistTools)
  set(ts_abs)
  foreach(f IN LISTS T_TS_FILES)
    get_filename_component(abs "${f}" ABSOLUTE)
    list(APPEND ts_abs "${abs}")
  endforeach()
  qt_add_lrelease(${target} TS_FILES ${ts_abs} QM_FILES_OUTPUT_VARIABLE qm_files)
  quenta_ui_add_kit_resources(${target} TYPE translator FILES ${qm_files})
endfunction()
