# Helpers shared by every folder of the suite.

set(SUITE_DIR ${CMAKE_BINARY_DIR}/suite CACHE INTERNAL "runnable suite folder")
set(SUITE_SOURCE_DATA ${CMAKE_SOURCE_DIR}/data/dane CACHE INTERNAL "data folder in the sources")

# Folders of the programs are added once they exist, so work on one program
# never waits for another; the configure step names the ones skipped.
macro(suite_add_optional_subdirs)
    foreach(_dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
            add_subdirectory(${_dir})
        else()
            file(RELATIVE_PATH _suite_rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${_dir})
            message(STATUS "Optional folder skipped (no CMakeLists.txt yet): ${_suite_rel}")
        endif()
    endforeach()
endmacro()

# Adds every sub-folder of the current folder that holds a CMakeLists.txt
# (benchmark and fuzz areas), skipping the names given.
macro(suite_add_area_subdirs)
    set(_suite_skip ${ARGN})
    file(GLOB _suite_areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _suite_areas)
    foreach(_suite_area ${_suite_areas})
        if(NOT _suite_area IN_LIST _suite_skip AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_suite_area}/CMakeLists.txt)
            add_subdirectory(${_suite_area})
        endif()
    endforeach()
endmacro()

function(suite_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# suite_add_program(name [SUBDIR dir] SOURCES ... LIBS ...)
# A thin executable placed in build/suite (or a sub-folder of it).
function(suite_add_program name)
    cmake_parse_arguments(ARG "" "SUBDIR" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    suite_warnings(${name})
    set(_out ${SUITE_DIR})
    if(ARG_SUBDIR)
        set(_out ${SUITE_DIR}/${ARG_SUBDIR})
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_out})
    add_dependencies(${name} suite_data)
endfunction()

# suite_add_test(name SOURCES ... LIBS ... [WEBENGINE] [XDISPLAY])
# Every test executable goes through here: the kit's main, offscreen
# platform, discovery at test time and a time-out. XDISPLAY tests run on the
# xcb platform on the display scripts/test starts (the kit's main takes it
# from SUITE_TEST_X_DISPLAY), one test at a time.
function(suite_add_test name)
    cmake_parse_arguments(ARG "WEBENGINE;XDISPLAY" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
    # A test that can make a web view finds the engine's module in the build.
    set(_links "")
    _suite_collect_links(${name} _links)
    if("kestrune_webview" IN_LIST _links AND TARGET test_web_module)
        target_link_libraries(${name} PRIVATE test_web_module)
    endif()
    suite_warnings(${name})
    # A browser process per test: let CTest count it as two.
    set(_processors 1)
    if(ARG_WEBENGINE)
        set(_processors 2)
    endif()
    # One variable only: CTest splits lists here. The kit's main sets the
    # WebEngine variables and the source and build folders itself.
    if(ARG_XDISPLAY)
        set(_display_properties ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK suite_x_display)
    else()
        set(_display_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 PROCESSORS ${_processors} ${_display_properties})
endfunction()

# suite_add_bench(name SOURCES ... LIBS ...): Google Benchmark programs.
function(suite_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# suite_add_fuzz(name SOURCES ... LIBS ...): libFuzzer targets under ASan and UBSan.
function(suite_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

include(GoogleTest)

# Fails the configure step when a pure-logic target reaches Qt Widgets
# through any of its link libraries.
function(_suite_collect_links target out)
    set(_seen ${${out}})
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(_libs ${target} ${_prop})
        if(NOT _libs)
            continue()
        endif()
        foreach(_lib ${_libs})
            if(_lib MATCHES "^\\$<" OR _lib IN_LIST _seen)
                continue()
            endif()
            list(APPEND _seen ${_lib})
            if(TARGET ${_lib})
                _suite_collect_links(${_lib} _seen)
            endif()
        endforeach()
    endforeach()
    set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(suite_check_no_widgets)
    foreach(_target ${ARGN})
        # A renamed target would otherwise drop out of the wall unseen.
        if(NOT TARGET ${_target})
            message(FATAL_ERROR "suite_check_no_widgets: no target ${_target} (renamed? update the list)")
        endif()
        set(_links "")
        _suite_collect_links(${_target} _links)
        foreach(_lib ${_links})
            if(_lib MATCHES "Widgets|QScintilla|WebEngine|PrintSupport")
                message(FATAL_ERROR "${_target} must not link ${_lib}: it is pure logic")
            endif()
        endforeach()
    endforeach()
endfunction()

# suite_check_not_linked(library FOLDERS folder...): fails the configure step
# when a library made in one of the folders (or below them) reaches the
# library through any of its link libraries. Bridges (*_bridge), which
# install windows into the main window, are the exception. Dialogs, help,
# site and database reach the editor through kestrune_services instead of
# the main window's library.
function(_suite_folder_targets dir out)
    set(_found ${${out}})
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND _found ${_targets})
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_sub ${_subdirs})
        _suite_folder_targets(${_sub} _found)
    endforeach()
    set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(suite_check_not_linked library)
    cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
    if(NOT TARGET ${library})
        message(FATAL_ERROR "suite_check_not_linked: no target ${library} (renamed? update the check)")
    endif()
    foreach(_folder ${ARG_FOLDERS})
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${_folder}/CMakeLists.txt)
            message(FATAL_ERROR "suite_check_not_linked: no folder ${_folder} with a CMakeLists.txt (moved? update the list)")
        endif()
        set(_targets "")
        _suite_folder_targets(${CMAKE_SOURCE_DIR}/${_folder} _targets)
        foreach(_target ${_targets})
            get_target_property(_type ${_target} TYPE)
            if(_target MATCHES "_bridge$" OR NOT _type MATCHES "LIBRARY$")
                continue()
            endif()
            set(_links "")
            _suite_collect_links(${_target} _links)
            if(${library} IN_LIST _links)
                message(FATAL_ERROR "${_target} must not link ${library}: it reaches the editor through kestrune_services")
            endif()
        endforeach()
    endforeach()
endfunction()
