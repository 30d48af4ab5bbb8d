# Library and test targets are made from the files of their folders (globbed), so that adding a
# file needs no CMake edit. A folder that is missing or holds no source is an error, and so is a
# link item that names no target (CMAKE_LINK_LIBRARIES_ONLY_TARGETS in the top-level file).

include(GoogleTest)

# Collects every .cpp/.h/.ui/.qrc of the folders (relative to the current source folder; not
# their subfolders) into out; fails on a missing or empty folder.
function(qv_sources out owner)
  set(_all)
  foreach(dir ${ARGN})
    get_filename_component(_abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT IS_DIRECTORY ${_abs})
      message(FATAL_ERROR "${owner}: there is no source folder ${_abs}")
    endif()
    file(GLOB _src CONFIGURE_DEPENDS ${_abs}/*.cpp ${_abs}/*.h ${_abs}/*.ui ${_abs}/*.qrc)
    if(NOT _src)
      message(FATAL_ERROR "${owner}: the folder ${_abs} holds no source")
    endif()
    list(APPEND _all ${_src})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# The headers that nearly every page, dialog and test includes: Qt's widget headers. Precompiled
# once per target; qv_precompile adds the target's own heavy headers (the driver object).
set(QV_PCH_QT
  <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QDateTime> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QPlainTextEdit> <QPushButton> <QSpinBox>
  <QString> <QStringList> <QVBoxLayout> <QWidget>)

# qv_precompile(TARGET [header ...]): precompiled Qt widget headers and the given headers (project
# paths, or <system> ones). Off with QV_PCH=OFF, to see that every file includes what it uses.
function(qv_precompile target)
  if(NOT QV_PCH)
    return()
  endif()
  set(_headers ${QV_PCH_QT})
  foreach(h ${ARGN})
    if(h MATCHES "^<")
      list(APPEND _headers ${h})
    else()
      list(APPEND _headers ${PROJECT_SOURCE_DIR}/${h})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# qv_library(NAME [DIRS dir ...] [LINKS ...] [PCH header ...]): a static library from the
# sources of its folders (by default the current one). PCH: precompile the Qt widget headers and
# these project headers.
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS;PCH" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  qv_sources(_src ${name} ${ARG_DIRS})
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(DEFINED ARG_PCH OR "PCH" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    qv_precompile(${name} ${ARG_PCH})
  endif()
endfunction()

# qv_test(NAME LINKS ... [PCH header ...] [PER_CASE]): one GoogleTest program from every .cpp/.h
# of a test folder, on the offscreen Qt platform. Each test suite is one ctest test
# ("NAME.Suite"), run in one process, so that a program's start-up (the sanitizer runtime, Qt) is
# paid once a suite and not once a case; PER_CASE makes each test case one ctest test
# ("NAME.Suite.Case"), for programs whose cases are long and best spread over the cores. The
# tests are listed when ctest starts (the program itself is not run during the build).
function(qv_test name)
  cmake_parse_arguments(ARG "PER_CASE" "" "LINKS;PCH" ${ARGN})
  qv_sources(_src ${name} ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LINKS})
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  qv_precompile(${name} ${ARG_PCH} <gtest/gtest.h>)
  set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_PER_CASE)
    gtest_discover_tests(${name}
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 120)
    # The environment of every listed case, set after the listing (a list value cannot pass
    # through gtest_discover_tests' PROPERTIES).
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${_file} "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${_env}\")\n")
  else()
    # Read by ctest: lists the program's suites (see GTestSuites.cmake) and adds a test each.
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    file(GENERATE OUTPUT ${_file} CONTENT "set(QV_SUITES_EXE [==[$<TARGET_FILE:${name}>]==])
set(QV_SUITES_PREFIX [==[${name}.]==])
set(QV_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(QV_SUITES_ENV [==[${_env}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])
")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()
