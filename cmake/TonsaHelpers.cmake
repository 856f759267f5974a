# SPDX-License-Identifier: GPL-2.0-or-later
# Shared CMake helpers.

# Makes `target`'s own folder visible to it and to what links it, under the
# folder's path from the source root (e.g. "engine/graphics/Bitmap.h"), and
# nothing else: each target gets an include root of its own holding one link to
# its folder. A lower layer therefore cannot include a higher one; the compiler
# does not find the header.
function(tonsa_expose_folder target)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  set(link "${root}/${rel}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# A library made of every .cpp/.h in its folder (non-recursive).
#   tonsa_add_folder_library(NAME name LIBS ...)
function(tonsa_add_folder_library)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${ARG_NAME} STATIC ${sources})
  tonsa_expose_folder(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
endfunction()

# A program: every source of its folder but main.cpp as a library (tests and
# benchmarks drive it), and the executable made of main.cpp.
#   tonsa_add_program(NAME exe LIBRARY lib LIBS ...)
function(tonsa_add_program)
  cmake_parse_arguments(ARG "" "NAME;LIBRARY" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
  add_library(${ARG_LIBRARY} STATIC ${sources})
  tonsa_expose_folder(${ARG_LIBRARY})
  target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_LIBS})
  add_executable(${ARG_NAME} main.cpp)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARY})
  include(GNUInstallDirs)
  # Each program is its own install component (cmake --install --component NAME).
  install(TARGETS ${ARG_NAME} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ARG_NAME})
endfunction()

# Tests may include the test folders' helpers by their path from the source root.
function(_tonsa_test_target target)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE
    TONSA_CORPUS_DIR="${TONSA_CORPUS_DIR}"
    TONSA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TONSA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# GoogleTest executable; every TEST becomes one CTest test. Each links the
# shared test helpers (tests/support): temporary folders, whole files, children.
#   tonsa_add_gtest(NAME name SOURCES ... LIBS ...)
function(tonsa_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} tonsa_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  _tonsa_test_target(${ARG_NAME})
  # One variable per property: discovery spreads the items of a longer list
  # over property names and values (CMake 3.25), and the properties are lost.
  # The C locale keeps the texts Japanese, whatever the developer's desktop speaks.
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
endfunction()

# Qt Test executable, one CTest test per file, run offscreen.
#   tonsa_add_qttest(NAME name SOURCES ... LIBS ...)
function(tonsa_add_qttest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  _tonsa_test_target(${ARG_NAME})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()
