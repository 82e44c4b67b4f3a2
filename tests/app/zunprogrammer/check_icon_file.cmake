# Draws the application icon into a Windows icon file with render-artwork and checks the file as
# Windows reads it: the header names an icon of three images, each directory entry gives the
# image's size (256 written as 0) and points at a PNG image inside the file.
#   cmake -DRENDERER=... -DDRAWING=... -DOUTPUT=... -P check_icon_file.cmake
execute_process(COMMAND ${RENDERER} ${DRAWING} ${OUTPUT} 16x16,48x48,256x256 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "render-artwork failed: ${result}")
endif()
file(READ ${OUTPUT} header LIMIT 54 HEX)
# reserved 0, type 1 (icon), three images
string(SUBSTRING "${header}" 0 12 directory)
if(NOT directory STREQUAL "000001000300")
  message(FATAL_ERROR "not an icon of three images: ${directory}")
endif()
foreach(entry size IN ZIP_LISTS "0;1;2" "10;30;00")
  math(EXPR at "12 + ${entry} * 32")
  string(SUBSTRING "${header}" ${at} 4 sides)
  if(NOT sides STREQUAL "${size}${size}")
    message(FATAL_ERROR "image ${entry}: width and height ${sides}, expected ${size}${size}")
  endif()
  # the image's offset, a little-endian 32-bit number at the entry's byte 12
  math(EXPR at "${at} + 24")
  string(SUBSTRING "${header}" ${at} 8 offset)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" offset "${offset}")
  math(EXPR offset "0x${offset}")
  file(READ ${OUTPUT} signature OFFSET ${offset} LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "image ${entry} at ${offset} is not a PNG image: ${signature}")
  endif()
endforeach()
