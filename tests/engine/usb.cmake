# The USB link's tests and the fake driver libraries they load (the vendor's and libftdi1). Included by
# this folder's CMakeLists.

# The fake driver: a real shared library exporting the vendor's entry points by name, so that the
# engine loads it exactly as it loads the real one. It reaches the bus model through the header-only
# sim/bus_endpoint.h and links nothing of the engine.
# On Windows it is a DLL beside the test program, exporting undecorated names.

# On Windows a fake driver DLL goes beside the test programs (with Qt they are all in one folder) and
# carries its own C and C++ runtime, as a vendor's DLL does: it is loaded from the program's folder
# and the system's alone, where the compiler's runtime DLLs need not be.
function(zun_place_fake_driver target)
  if(WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
      set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endif()
  endif()
endfunction()

# A fake driver library built from 'source' on the simulated chip; further arguments are compile
# definitions (a build that leaves some functions out).
function(zun_add_fake_driver target source)
  add_library(${target} MODULE
      ${CMAKE_CURRENT_SOURCE_DIR}/fake_ftd2xx/${source}
      ${CMAKE_CURRENT_SOURCE_DIR}/fake_ftd2xx/fake_bitbang_chip.h
      ${CMAKE_CURRENT_SOURCE_DIR}/fake_ftd2xx/fake_ftdi_environment.h)
  if(WIN32)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fake_ftd2xx/environment_lookup_win.cpp)
  else()
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fake_ftd2xx/environment_lookup_posix.cpp)
  endif()
  target_include_directories(${target} PRIVATE
      ${PROJECT_SOURCE_DIR}/engine/include ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARGN})
  target_link_libraries(${target} PRIVATE zun_warnings ${CMAKE_DL_LIBS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  zun_place_fake_driver(${target})
endfunction()

# The vendor's entry points are __stdcall on Windows: exported undecorated, as the vendor's DLL has
# them.
function(zun_add_fake_ftd2xx target)
  zun_add_fake_driver(${target} fake_ftd2xx.cpp ${ARGN})
  if(WIN32)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  endif()
endfunction()

zun_add_fake_ftd2xx(fake_ftd2xx)
# The same library without FT_SetUSBParameters: a driver that lacks one entry point.
zun_add_fake_ftd2xx(fake_ftd2xx_incomplete ZUN_FAKE_FTD2XX_WITHOUT_SET_USB_PARAMETERS)

# The fake libftdi1, on the same simulated chip; and the same library without the asynchronous
# transfers, as some builds of libftdi1 come.
zun_add_fake_driver(fake_libftdi fake_libftdi.cpp)
zun_add_fake_driver(fake_libftdi_sync fake_libftdi.cpp ZUN_FAKE_LIBFTDI_WITHOUT_ASYNC)

add_executable(usb_link_tests
    usb_test_support.h usb_test_support.cpp
    usb_link_fixture.h
    usb_routes.h
    usb_link_batch_test.cpp
    usb_link_flush_test.cpp
    usb_link_open_test.cpp
    usb_cycle_test.cpp
    usb_bus_trace_test.cpp
    usb_libftdi_route_test.cpp
    usb_libftdi_async_test.cpp
    cycle_links.h
    failure_detail_test.cpp
    bus_trace_vcd_test.cpp
    clip_programmer.h
    memory_probe_test.cpp
    series_run_test.cpp)
if(UNIX)
  # sigrok-cli run through a pipe.
  target_sources(usb_link_tests PRIVATE sigrok_decode.h bus_trace_sigrok_test.cpp)
endif()
target_link_libraries(usb_link_tests PRIVATE
    engine_test_support GTest::gtest_main ${CMAKE_DL_LIBS} zun_warnings)
# The fake looks the test environment up in the running program by name.
set_target_properties(usb_link_tests PROPERTIES ENABLE_EXPORTS ON)
# On Windows found by their names alone, in the program's folder, as Windows finds the driver DLLs;
# elsewhere by their paths.
if(WIN32)
  set(zun_fake_library_file TARGET_FILE_NAME)
else()
  set(zun_fake_library_file TARGET_FILE)
endif()
target_compile_definitions(usb_link_tests PRIVATE
    ZUN_FAKE_FTD2XX_PATH="$<${zun_fake_library_file}:fake_ftd2xx>"
    ZUN_FAKE_FTD2XX_INCOMPLETE_PATH="$<${zun_fake_library_file}:fake_ftd2xx_incomplete>"
    ZUN_FAKE_LIBFTDI_PATH="$<${zun_fake_library_file}:fake_libftdi>"
    ZUN_FAKE_LIBFTDI_SYNC_PATH="$<${zun_fake_library_file}:fake_libftdi_sync>")
add_dependencies(usb_link_tests fake_ftd2xx fake_ftd2xx_incomplete fake_libftdi fake_libftdi_sync)
zun_discover_tests(usb_link_tests DISCOVERY_TIMEOUT 60)
