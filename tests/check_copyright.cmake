cmake_minimum_required(VERSION 3.25)
# debian/copyright must give LICENSE's holder and text, in Debian's form:
# the text indented by one space, a blank line written as " .".
# SOURCE is the source folder.
file(READ ${SOURCE}/LICENSE license)
file(READ ${SOURCE}/debian/copyright copyright)

if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE: no copyright line")
endif()
set(holder "${CMAKE_MATCH_1}")
if(NOT copyright MATCHES "\nCopyright: ${holder}\n")
  message(FATAL_ERROR "debian/copyright does not name ${holder}, as LICENSE does")
endif()

string(FIND "${license}" "Permission" body_start)
string(SUBSTRING "${license}" ${body_start} -1 body)
string(STRIP "${body}" body)
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
string(FIND "${copyright}" "\nLicense: Expat\n Permission" at)
if(at EQUAL -1)
  message(FATAL_ERROR "debian/copyright has no Expat license text")
endif()
# From the space before "Permission" to the end, less the last newline.
math(EXPR at "${at} + 16")
string(SUBSTRING "${copyright}" ${at} -1 text)
string(REGEX REPLACE "\n+$" "" text "${text}")
if(NOT text STREQUAL " ${body}")
  message(FATAL_ERROR "the Expat text in debian/copyright is not LICENSE's")
endif()
