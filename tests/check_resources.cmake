cmake_minimum_required(VERSION 3.25)
# Fails unless EXE carries a version resource and a manifest of VERSION, the
# one in project(), as read back from its .rsrc section, with the copyright
# line of the file LICENSE. The resource tree must hold no time stamp, so
# that every build gives the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-p ${EXE} headers)
objdump("-s;--section=.rsrc" ${EXE} dump)

# The section as one string of hex digits, two a byte.
string(REGEX MATCH "ImageBase[ \t]+([0-9a-fA-F]+)" found "${headers}")
if(NOT found)
  message(FATAL_ERROR "no ImageBase in the headers")
endif()
set(image_base "0x${CMAKE_MATCH_1}")
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" dump "${dump}")
set(rsrc "")
set(start "")
foreach(line IN LISTS dump)
  # " ADDRESS" then up to four groups of 8 digits, then the text column.
  if(line MATCHES "^ ([0-9a-f]+) (.*)$")
    if(start STREQUAL "")
      math(EXPR start "0x${CMAKE_MATCH_1} - ${image_base}")
    endif()
    string(SUBSTRING "${CMAKE_MATCH_2}" 0 35 digits)
    string(REPLACE " " "" digits "${digits}")
    string(APPEND rsrc "${digits}")
  endif()
endforeach()
if(rsrc STREQUAL "")
  message(FATAL_ERROR "no .rsrc section: the .exe has no resources")
endif()

# The little-endian number of SIZE bytes at OFFSET into the section.
function(number offset size out)
  math(EXPR at "${offset} * 2")
  set(value 0)
  foreach(byte RANGE 1 ${size})
    math(EXPR pos "${at} + (${size} - ${byte}) * 2")
    string(SUBSTRING "${rsrc}" ${pos} 2 digits)
    math(EXPR value "(${value} << 8) + 0x${digits}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The offset of the entry of ID in the resource directory at OFFSET.
function(entry offset id out)
  number(${offset} 4 stamp)
  if(NOT stamp EQUAL 0)
    message(FATAL_ERROR "a resource directory holds a time stamp, ${stamp}")
  endif()
  math(EXPR named_at "${offset} + 12")
  number(${named_at} 2 named)
  math(EXPR ids_at "${offset} + 14")
  number(${ids_at} 2 ids)
  math(EXPR last "${named} + ${ids} - 1")
  if(last GREATER_EQUAL 0)
    foreach(index RANGE ${last})
      math(EXPR at "${offset} + 16 + ${index} * 8")
      number(${at} 4 entry_id)
      if(entry_id EQUAL id)
        math(EXPR at "${at} + 4")
        number(${at} 4 target)
        math(EXPR target "${target} & 0x7fffffff")
        set(${out} ${target} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The hex digits of resource TYPE, ID 1 (the one Windows reads), in OUT.
function(resource type what out)
  entry(0 ${type} names)
  if(names STREQUAL "")
    message(FATAL_ERROR "no ${what} in the .exe")
  endif()
  entry(${names} 1 languages)
  if(languages STREQUAL "")
    message(FATAL_ERROR "the ${what} is not resource 1")
  endif()
  # Its one language, U.S. English, points at the data.
  entry(${languages} 1033 data)
  if(data STREQUAL "")
    message(FATAL_ERROR "the ${what} is not in U.S. English")
  endif()
  number(${data} 4 rva)
  math(EXPR size_at "${data} + 4")
  number(${size_at} 4 size)
  math(EXPR at "(${rva} - ${start}) * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${rsrc}" ${at} ${length} digits)
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

# The hex digits of TEXT in UTF-16LE, as the version resource holds it.
function(utf16 text out)
  string(HEX "${text}" digits)
  string(REGEX REPLACE "(..)" "\\100" digits "${digits}")
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

# The two parts of "BEFORE|AFTER", split at the first bar.
function(split_at_bar text before after)
  string(FIND "${text}" "|" bar)
  string(SUBSTRING "${text}" 0 ${bar} first)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${text}" ${bar} -1 rest)
  set(${before} "${first}" PARENT_SCOPE)
  set(${after} "${rest}" PARENT_SCOPE)
endfunction()

# The hex digits of a 32-bit number HIGH << 16 | LOW, little-endian.
function(dword high low out)
  set(digits "")
  foreach(half IN ITEMS ${low} ${high})
    math(EXPR low_byte "${half} & 255" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR high_byte "${half} >> 8" OUTPUT_FORMAT HEXADECIMAL)
    foreach(byte IN ITEMS ${low_byte} ${high_byte})
      string(REPLACE "0x" "" byte "${byte}")
      string(LENGTH "${byte}" length)
      if(length EQUAL 1)
        set(byte "0${byte}")
      endif()
      string(APPEND digits "${byte}")
    endforeach()
  endforeach()
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

file(STRINGS ${LICENSE} copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must be MAJOR.MINOR.PATCH, not ${VERSION}")
endif()
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})
set(patch ${CMAKE_MATCH_3})

# RT_VERSION: the fixed block holds the file and product versions as numbers,
# after its signature 0xFEEF04BD and its own version 1.0.
resource(16 "version resource" version)
dword(${major} ${minor} high)
dword(${patch} 0 low)
if(NOT version MATCHES "bd04effe00000100${high}${low}${high}${low}")
  message(FATAL_ERROR "the version resource's numbers are not "
    "${major}.${minor}.${patch}.0")
endif()
message(STATUS "version numbers: ${major}.${minor}.${patch}.0")

# Then each string as its name, a NUL, padding to 32 bits, the value and a
# NUL, all in UTF-16.
set(strings
  "CompanyName|The feladat36 developers"
  "FileDescription|Random score table of seven competitors and its winner"
  "FileVersion|${VERSION}"
  "InternalName|feladat36"
  "LegalCopyright|${copyright}"
  "OriginalFilename|feladat36.exe"
  "ProductName|feladat36"
  "ProductVersion|${VERSION}")
foreach(pair IN LISTS strings)
  split_at_bar("${pair}" name value)
  utf16("${name}" name_digits)
  utf16("${value}" value_digits)
  if(NOT version MATCHES "${name_digits}0000(0000)?${value_digits}0000")
    message(FATAL_ERROR "the version resource's ${name} is not \"${value}\"")
  endif()
  message(STATUS "${name}: ${value}")
endforeach()

# RT_MANIFEST: its text, byte by byte.
resource(24 "manifest" digits)
string(LENGTH "${digits}" length)
math(EXPR last "${length} / 2 - 1")
set(manifest "")
foreach(index RANGE ${last})
  math(EXPR at "${index} * 2")
  string(SUBSTRING "${digits}" ${at} 2 byte)
  math(EXPR code "0x${byte}")
  string(ASCII ${code} char)
  string(APPEND manifest "${char}")
endforeach()

set(manifest_checks
  "assemblyIdentity[^>]* name=\"feladat36\"|is not named feladat36"
  "assemblyIdentity[^>]* version=\"${major}\\.${minor}\\.${patch}\\.0\"|is not of version ${VERSION}.0"
  "assemblyIdentity[^>]* processorArchitecture=\"x86\"|is not for x86"
  "<requestedExecutionLevel level=\"asInvoker\"|does not ask for asInvoker"
  "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>|does not name Windows Vista"
  "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>|does not name Windows 7"
  "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>|does not name Windows 8"
  "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>|does not name Windows 8.1"
  "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>|does not name Windows 10 and 11")
foreach(check IN LISTS manifest_checks)
  split_at_bar("${check}" pattern why)
  expect_match("${manifest}" "${pattern}" "the manifest ${why}")
endforeach()
message(STATUS "manifest:\n${manifest}")
