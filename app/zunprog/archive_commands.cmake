# zunprog's pack, unpack and list commands, on the archive library; zunprog links this.
add_library(zunprog_archive_commands STATIC
  ${CMAKE_CURRENT_LIST_DIR}/archive_commands.cpp
)
target_include_directories(zunprog_archive_commands PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zunprog_archive_commands PUBLIC archive PRIVATE zun_warnings)
