# cmake -D ROOT=<source folder> -P CheckLayers.cmake
# Each folder includes only its own headers and those of the layers below it, and only the two
# programs' main() reach the emulated register:
#   common/ -> common;  driver/ -> common, driver;  platform/ -> common, driver, platform;
#   tester/, wizard/ -> common, driver, platform (not platform/emulator), their own folder.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(allowed_common "common")
set(allowed_driver "common;driver")
set(allowed_platform "common;driver;platform")
set(allowed_tester "common;driver;platform;tester")
set(allowed_wizard "common;driver;platform;wizard")
set(main_files "tester/app/main.cpp;wizard/app/main.cpp")

set(faults)
foreach(layer common driver platform tester wizard)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.inc)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue() # a file beside it
      endif()
      string(REGEX REPLACE "/.*" "" top "${header}")
      if(NOT top IN_LIST allowed_${layer})
        list(APPEND faults "${file}: ${header}")
      elseif(header MATCHES "^platform/emulator/" AND layer MATCHES "^(tester|wizard)$"
             AND NOT file IN_LIST main_files)
        list(APPEND faults "${file}: ${header} (only the programs' main() use the emulator)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "layers: every include stays within its layer")
