# zunprog's pack, unpack and list commands.
add_executable(archive_commands_tests ${CMAKE_CURRENT_LIST_DIR}/archive_commands_test.cpp)
target_link_libraries(archive_commands_tests PRIVATE zunprog_archive_commands archive_test_support GTest::gtest_main
                                                     zun_warnings)
gtest_discover_tests(archive_commands_tests)
