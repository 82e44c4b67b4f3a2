# Runs zunprog twice against one virtual memory file: write, then read, then compare.
# ZUNPROG_RUNNER: what runs the program (Wine for a Windows build), empty for a native one.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPEAT "QXAT1 remote image bytes " 40 image_text)
file(WRITE ${WORK_DIR}/image.eep "${image_text}")

execute_process(COMMAND ${ZUNPROG_RUNNER} ${ZUNPROG} write --port SIM:${WORK_DIR}/memory.bin ${WORK_DIR}/image.eep
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zunprog write ended with ${status}")
endif()
execute_process(COMMAND ${ZUNPROG_RUNNER} ${ZUNPROG} read --port SIM:${WORK_DIR}/memory.bin ${WORK_DIR}/backup.bin
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zunprog read ended with ${status}")
endif()

file(SIZE ${WORK_DIR}/backup.bin backup_size)
if(NOT backup_size EQUAL 2048)
  message(FATAL_ERROR "the backup holds ${backup_size} bytes")
endif()
file(READ ${WORK_DIR}/backup.bin backup_head LIMIT 1000 HEX)
file(READ ${WORK_DIR}/image.eep image_head HEX)
if(NOT backup_head STREQUAL image_head)
  message(FATAL_ERROR "the backup differs from the image")
endif()
file(READ ${WORK_DIR}/backup.bin backup_tail OFFSET 1000 HEX)
string(REGEX REPLACE "ff" "" rest "${backup_tail}")
if(NOT rest STREQUAL "")
  message(FATAL_ERROR "the memory past the image is not erased")
endif()
