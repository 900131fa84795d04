# Cases for cmake/check_notices.py, each run on the build's own notices,
# link map and kept notices, changed as the case says:
# "name|expected|change", where expected is "passes" or a regular
# expression over the check's errors, and change is one of
#   none
#   drop-component|NAME          the entry of component NAME
#   drop-license|NAME            the license NAME and its text
#   drop-license-and-members|NAME|REGEX...  both of these
#   replace|OLD|NEW              text OLD of the notices by NEW
#   kept-replace|FILE|OLD|NEW    text OLD of kept notice FILE by NEW
#   map-add|ITEM                 archive(member) ITEM linked as well, where
#                                {NAME} is the path of the linked archive NAME
#   map-add-and-drop-license|ITEM|NAME   both of these
#   map-drop|REGEX               every linked member whose line matches REGEX
set(notices_cases
  "AsShipped|passes|none"
  # Another toolchain links other objects of the same components.
  "MoreOfGdtoaLinked|passes|map-add|{libmingwex.a}(lib32_libmingwex_a-g__fmt.o)"
  "LessLinked|passes|map-drop|/libpthread\\.a\\("
  "UnknownArchive|/nowhere/libssp\\.a went into the \\.exe, but no Debian package owns it|map-add|/nowhere/libssp.a(ssp.o)"
  # Licenses of Debian's copyright files, by the last stanza that matches.
  "LocklessLicenseDeleted|lack the BSD-3-clause-Lockless licence from mingw-w64-i686-dev, which these are under: mingw-w64-libraries/winpthreads/include/pthread\\.h|drop-license|BSD-3-clause-Lockless"
  "DavidGayLicenseDeleted|lack the David-Gay licence from mingw-w64-i686-dev, which these are under: mingw-w64-crt/gdtoa/strtodnrp\\.c|drop-license|David-Gay"
  "PrintfEntryDeleted|lack the Keith-Marshall licence|drop-component|MinGW-w64 printf"
  # mingw_pformat.c is in Lucent's stanza too, which names it outright.
  "LucentOfPrintfAlone|lack the Lucent licence from mingw-w64-i686-dev, which these are under: .*mingw-w64-crt/stdio/mingw_pformat\\.c|drop-license-and-members|Lucent|libmingwex_a-[^m]|libmingwex_a-misc\\.o"
  "ExpatTextChanged|the expat text in the notices is not the one in|replace|free of charge|for a small fee"
  # Every copyright line of the stanza stays.
  "LucentLineDeleted|the Lucent licence in the notices lacks the copyright line \"1997-2001 Lucent Technologies\"|replace|Copyright: 1997-2001 Lucent Technologies\n|"
  "DavidGayLineDeleted|the David-Gay licence in the notices lacks the copyright line \"1998, 2000 Lucent Technologies\"|replace|           1998, 2000 Lucent Technologies\n|"
  # A copyright file that is not machine-readable: the text must be in it.
  "GccExceptionChanged|the GCC-exception-3\\.1 text in the notices is not in|replace|No Weakening of GCC Copyleft|No Weakening of the Copyleft"
  # Notices kept by the project, for the sources they are named by.
  "DemanglerEntryDeleted|lack the licence of cp-demangle\\.c, which libstdc\\+\\+\\.a\\(cp-demangle\\.o\\) is under|drop-component|libiberty demangler"
  "DemanglerPermissionChanged|the GPL-2\\+-libiberty text in the notices differs from the header of libiberty/cp-demangle\\.c|replace|unlimited permission to link|permission to link"
  "IntelLineDeleted|lack the copyright line \"2015 Intel Corporation\" of mutex\\.c|replace|           2015 Intel Corporation (in src/mutex.c and src/spinlock.c)\n|"
  "KeptHeaderNoticeChanged|stl_uninitialized\\.h\\.txt is not the notice of 1994 Hewlett-Packard Company in|kept-replace|stl_uninitialized.h.txt|Hewlett-Packard Company makes no|HP makes no"
  # Notices in the headers compiled into the program or what it links.
  "StdargNoticeDeleted|lack the notice of Free Software Foundation, Inc\\., from [^ ]*/stdarg\\.h|map-add-and-drop-license|{libmingwex.a}(lib32_libmingwex_a-snprintf.o)|GPL-2+-stdarg"
  "HewlettPackardDeleted|lack the notice of Hewlett-Packard Company, from [^ ]*/bits/vector\\.tcc|drop-license|HP"
  "SiliconGraphicsTextChanged|lack the notice of Silicon Graphics Computer Systems, Inc\\., from [^ ]*/bits/stl_vector\\.h|replace|Silicon Graphics makes no|SGI makes no")
