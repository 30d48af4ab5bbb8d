# qv_library(NAME DIR [LINKS ...]): a static library from every .cpp/.h of one folder
# (not its subfolders), so that adding a file needs no CMake edit.
# Keeps the link items that exist: imported targets (with ::) and project targets already
# defined. A project folder with no sources yet makes no target and is skipped.
function(qv_existing out)
  set(_keep)
  foreach(item ${ARGN})
    if(item MATCHES "::" OR TARGET ${item})
      list(APPEND _keep ${item})
    endif()
  endforeach()
  set(${out} ${_keep} PARENT_SCOPE)
endfunction()

function(qv_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  qv_existing(_links ${ARG_LINKS})
  target_link_libraries(${name} PUBLIC ${_links})
endfunction()

# qv_test(NAME DIR LINKS ...): one GoogleTest program from every .cpp of a test folder,
# registered with ctest; runs on the offscreen Qt platform.
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  qv_existing(_links ${ARG_LINKS})
  target_link_libraries(${name} PRIVATE test_support ${_links})
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
endfunction()
