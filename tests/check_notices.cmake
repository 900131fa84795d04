cmake_minimum_required(VERSION 3.25)
# Fails unless the notices shipped with the .exe name exactly the
# third-party components that the linker put into it, as its link map MAP
# shows; give each component exactly the licenses its linked objects are
# under; name on a license's "Files:" line, where it has one, exactly the
# objects linked under it; and unless each license text in NOTICES is the one
# in the Debian copyright file of the package it names, under DOC_DIR, or,
# copied from a source file's header, holds that license's sentence below.
# Objects of the project's own, under BUILD_DIR, are not third-party.

# What each linked archive member or object belongs to, and the license
# that the Debian copyright file gives its source (the last stanza that
# names it), first match first: "component|licenses|regular expression over
# archive(member) or object", licenses separated by commas; winpthreads'
# code is under one, the headers compiled into it under another. libmingwex.a holds two strtof.o; the one
# linked, for libstdc++'s __mingw_strtof, is gdtoa's.
set(mingwex "^libmingwex\\.a\\(lib32_libmingwex_a-")
set(rules
  "MinGW-w64 printf|Keith-Marshall|${mingwex}mingw_(pformat|vsnprintf|vsprintf)\\.o\\)$"
  "gdtoa|David-Gay|${mingwex}(qnan|strtodnrp)\\.o\\)$"
  "gdtoa|Lucent|${mingwex}(arithchk|dmisc|dtoa|g__fmt|g_[dfx]fmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|smisc|strtodg|strtof|strtopx|sum|ulp)\\.o\\)$"
  "winpthreads|expat,BSD-3-clause-Lockless|^libpthread\\.a\\("
  "MinGW-w64 runtime|public-domain|^crt2\\.o$"
  "MinGW-w64 runtime|public-domain|^libmingw32\\.a\\("
  "MinGW-w64 runtime|public-domain|^lib(mingwex|msvcrt)\\.a\\(lib32_lib[a-z_]+_a-(btowc|wctob|wctype|strnlen|wcsnlen|mingw_matherr|fopen64|fseeko64|ftello64|lseek64|mbrtowc|wcrtomb|___mb_cur_max_func|invalid_parameter_handler|lc_locale_func)\\.o\\)$"
  "MinGW-w64 runtime|ZPL-2.1|^lib(mingwex|moldname|msvcrt|kernel32|advapi32|shell32|user32)\\.a\\("
  "libiberty demangler|GPL-2+-libiberty|^libstdc\\+\\+\\.a\\(cp-demangle\\.o\\)$"
  "GCC runtime libraries|GCC-exception-3.1|^(libstdc\\+\\+|libgcc|libgcc_eh)\\.a\\("
  "GCC runtime libraries|GCC-exception-3.1|^crt(begin|end)\\.o$")

# Licenses that no Debian copyright file holds, copied from a source file's
# header: "license|the sentence that makes it what it is".
set(header_licenses
  "GPL-2+-libiberty|In addition to the permissions in the GNU General Public License, the Free Software Foundation gives you unlimited permission to link the compiled version of this file into combinations with other programs, and to distribute those combinations without any restriction coming from the use of this file.")

# The file name of a path in the map, or nothing for the project's own:
# the linker runs in the build folder, so relative paths are there.
function(third_party path out)
  cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${BUILD_DIR})
  cmake_path(IS_PREFIX BUILD_DIR "${path}" NORMALIZE own)
  set(name "")
  if(NOT own)
    get_filename_component(name "${path}" NAME)
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

file(STRINGS ${MAP} map)
set(linked)
set(in_members FALSE)
foreach(line IN LISTS map)
  if(line MATCHES "^Archive member included")
    set(in_members TRUE)
  elseif(in_members AND line MATCHES "^(Discarded input sections|Memory Configuration)")
    set(in_members FALSE)
  elseif(in_members AND line MATCHES "^([^ \t(]+)\\(([^)]+)\\)")
    set(member "${CMAKE_MATCH_2}")
    third_party("${CMAKE_MATCH_1}" archive)
    if(archive)
      list(APPEND linked "${archive}(${member})")
    endif()
  elseif(line MATCHES "^LOAD (.+\\.o(bj)?)$")
    third_party("${CMAKE_MATCH_1}" object)
    if(object)
      list(APPEND linked "${object}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES linked)
if(NOT linked MATCHES "crt2\\.o" OR NOT linked MATCHES "libstdc")
  message(FATAL_ERROR "${MAP} does not look like the link map of the .exe")
endif()

# The short name of a linked item, as a "Files:" line of the notices gives
# it: the source file's, without the library's prefix and ".o".
function(short_name item out)
  string(REGEX REPLACE "^.*\\(" "" name "${item}")
  string(REGEX REPLACE "\\)$" "" name "${name}")
  string(REGEX REPLACE "^lib[a-z0-9_]+_(a|la)-" "" name "${name}")
  string(REGEX REPLACE "\\.o(bj)?$" "" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# For each component, the licenses its linked items need, and for each
# "component|license", the short names of those items.
set(components)
foreach(item IN LISTS linked)
  set(found "")
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" fields "${rule}")
    list(POP_FRONT fields component licenses)
    list(JOIN fields "|" pattern)
    if(item MATCHES "${pattern}")
      set(found "${component}")
      break()
    endif()
  endforeach()
  if(found STREQUAL "")
    message(SEND_ERROR "${item} is linked into the .exe, but belongs to no "
      "known component: give it a rule here and an entry in the notices")
    continue()
  endif()
  list(APPEND components "${found}")
  string(REGEX REPLACE "\\(.*" "" archive "${item}")
  list(APPEND archives_of_${found} "${archive}")
  short_name("${item}" name)
  string(REPLACE "," ";" licenses "${licenses}")
  foreach(license IN LISTS licenses)
    list(APPEND licenses_of_${found} "${license}")
    list(APPEND items_of_${found}|${license} "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES components)

# The notices, read line by line; a semicolon would split a CMake list.
file(READ ${NOTICES} notices)
string(REPLACE ";" "<semicolon>" notices "${notices}")
string(REPLACE "\r\n" "\n" notices "${notices}")
string(REPLACE "\n" ";" notices "${notices}")

# Which component each license of the notices is given in, and the names
# on the "Files:" line before it, if any.
set(named)
set(component "")
set(files "")
set(in_files FALSE)
foreach(line IN LISTS notices)
  if(in_files AND line MATCHES "^    (.+)$")
    string(APPEND files " ${CMAKE_MATCH_1}")
    continue()
  endif()
  set(in_files FALSE)
  if(line MATCHES "^Component: (.+)$")
    set(component "${CMAKE_MATCH_1}")
    list(APPEND named "${component}")
    set(files "")
  elseif(line MATCHES "^Files: (.+)$")
    set(files "${CMAKE_MATCH_1}")
    set(in_files TRUE)
  elseif(line MATCHES "^License: ([^,]+), from ")
    set(license "${CMAKE_MATCH_1}")
    if(component STREQUAL "")
      message(SEND_ERROR "the ${license} license comes before any component")
    endif()
    list(APPEND given_${component} "${license}")
    if(NOT files STREQUAL "")
      string(REGEX REPLACE "[ ,]+" ";" files "${files}")
      set(files_of_${component}|${license} "${files}")
      set(listed_${component}|${license} TRUE)
    endif()
    set(files "")
  endif()
endforeach()

foreach(component IN LISTS components)
  list(LENGTH archives_of_${component} count)
  list(REMOVE_DUPLICATES archives_of_${component})
  list(JOIN archives_of_${component} ", " from)
  message(STATUS "${component}: from ${from}, objects: ${count}")
  if(NOT component IN_LIST named)
    message(SEND_ERROR "no entry in the notices for ${component}")
    continue()
  endif()
  list(REMOVE_DUPLICATES licenses_of_${component})
  foreach(license IN LISTS licenses_of_${component})
    set(key "${component}|${license}")
    list(REMOVE_DUPLICATES items_of_${key})
    # A few of them are enough to say which.
    list(SUBLIST items_of_${key} 0 4 items)
    list(JOIN items ", " items)
    list(LENGTH items_of_${key} count)
    if(count GREATER 4)
      math(EXPR count "${count} - 4")
      string(APPEND items " and ${count} more")
    endif()
    if(NOT license IN_LIST given_${component})
      message(SEND_ERROR "the ${component} entry of the notices lacks the "
        "${license} license, which these are under: ${items}")
      continue()
    endif()
    # A "Files:" line must name exactly what is linked under its license.
    if(listed_${key})
      foreach(name IN LISTS items_of_${key})
        if(NOT name IN_LIST files_of_${key})
          message(SEND_ERROR "${name} is under ${license}, but the Files line "
            "of that license in the ${component} entry does not name it")
        endif()
      endforeach()
      foreach(name IN LISTS files_of_${key})
        if(NOT name IN_LIST items_of_${key})
          message(SEND_ERROR "the Files line of ${license} in the "
            "${component} entry names ${name}, which is not linked under it")
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(license IN LISTS given_${component})
    if(NOT license IN_LIST licenses_of_${component})
      message(SEND_ERROR "the ${component} entry of the notices gives the "
        "${license} license, which nothing linked is under")
    endif()
  endforeach()
endforeach()
foreach(component IN LISTS named)
  if(NOT component IN_LIST components)
    message(SEND_ERROR "the notices name ${component}, which is not linked")
  endif()
endforeach()

# Whitespace aside, each license text, the indented lines after its
# "License: NAME, from SOURCE" line, must be the Debian package's, where
# " ." stands for a blank line; or, from a source file's header, hold the
# sentence that header_licenses gives it.
function(normalized text out)
  string(REGEX REPLACE "\n \\.\n" "\n" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(check_license license source text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  normalized("${text}" text)
  if(source MATCHES "^the header of ")
    set(sentence "")
    foreach(entry IN LISTS header_licenses)
      if(entry MATCHES "^([^|]+)\\|(.+)$" AND CMAKE_MATCH_1 STREQUAL license)
        set(sentence "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    if(sentence STREQUAL "")
      message(SEND_ERROR "the ${license} text is from ${source}, but this "
        "check knows no sentence to find in it")
      return()
    endif()
    string(FIND "${text}" "${sentence}" at)
    if(at LESS 0)
      message(SEND_ERROR "the ${license} text in the notices lacks the "
        "sentence of ${source}: ${sentence}")
    else()
      message(STATUS "${license}: holds the sentence of ${source}")
    endif()
    return()
  endif()
  set(copyright ${DOC_DIR}/${source}/copyright)
  if(NOT EXISTS ${copyright})
    message(SEND_ERROR "${copyright} is missing, so the ${license} text "
      "cannot be checked")
    return()
  endif()
  file(READ ${copyright} debian)
  normalized("${debian}" debian)
  string(FIND "${debian}" "${text}" at)
  if(text STREQUAL "" OR at LESS 0)
    message(SEND_ERROR "the ${license} text in the notices is not the one in "
      "${copyright}")
  else()
    message(STATUS "${license}: as in ${copyright}")
  endif()
endfunction()

set(license "")
set(checked 0)
foreach(line IN LISTS notices ITEMS "end")
  if(NOT license STREQUAL "" AND NOT line MATCHES "^(    |$)")
    check_license("${license}" "${source}" "${text}")
    math(EXPR checked "${checked} + 1")
    set(license "")
  endif()
  if(line MATCHES "^License: ([^,]+), from (.+)$")
    set(license "${CMAKE_MATCH_1}")
    set(source "${CMAKE_MATCH_2}")
    set(text "")
  elseif(NOT license STREQUAL "")
    string(APPEND text "${line}\n")
  endif()
endforeach()
if(checked EQUAL 0)
  message(SEND_ERROR "no license texts found in ${NOTICES}")
endif()
