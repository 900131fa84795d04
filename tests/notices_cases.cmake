# Cases for cmake/check_notices.py, each run on the notices that the build
# wrote, its link map and the kept notices, changed as the case says:
# "name|expected|change...", where expected is "passes" or a regular
# expression over the check's errors, and each change is one of
#   none
#   drop-entry|TEXT              every licence or notice that holds TEXT
#   cut-entry|TEXT|CUT           what follows CUT in the entries with TEXT
#   replace|OLD|NEW              text OLD of the notices by NEW
#   kept-replace|FILE|OLD|NEW    text OLD of kept notice FILE by NEW
#   kept-cut|FILE|CUT            what follows CUT in kept notice FILE
#   map-add|ITEM                 archive(member) ITEM linked as well, where
#                                {NAME} is the path of the linked archive NAME
#   map-drop|REGEX               every linked member whose line matches REGEX
#   map-replace|OLD|NEW          text OLD of the map by NEW
#   rewrite                      the notices written anew for the map as
#                                changed so far
set(notices_cases
  "AsShipped|passes|none"
  # Another toolchain links other objects of the same components.
  "MoreOfGdtoaLinked|passes|map-add|{libmingwex.a}(lib32_libmingwex_a-g__fmt.o)"
  "LessLinked|passes|map-drop|/libpthread\\.a\\("
  # ld writes its headings in the builder's language unless told not to;
  # as reprotest's locale has it, the members would all seem gone.
  "MapInAnotherLanguage|lists no archive members under ld's English heading|map-replace|Archive member included to satisfy reference by file (symbol)|Membre d'archive inclu pour satisfaire la référence par fichier (symbole)"
  "UnknownArchive|/nowhere/libssp\\.a went into the \\.exe, but no Debian package owns it|map-add|/nowhere/libssp.a(ssp.o)"
  # Licenses of Debian's copyright files, by the last stanza that matches.
  "LocklessLicenseDeleted|lack the license \"BSD-3-clause-Lockless\" from the copyright file of mingw-w64-i686-dev, which these are under: mingw-w64-libraries/winpthreads/include/pthread\\.h|drop-entry|License: BSD-3-clause-Lockless\n"
  "DavidGayLicenseDeleted|lack the license \"David-Gay\" from the copyright file of mingw-w64-i686-dev, which these are under: mingw-w64-crt/gdtoa/strtodnrp\\.c|drop-entry|License: David-Gay\n"
  "PrintfLicenseDeleted|lack the license \"Keith-Marshall\"|drop-entry|License: Keith-Marshall\n"
  # mingw_pformat.c is in Lucent's stanza too, which names it outright.
  "LucentOfPrintfAlone|lack the license \"Lucent\" from the copyright file of mingw-w64-i686-dev, which these are under: .*mingw-w64-crt/stdio/mingw_pformat\\.c|drop-entry|License: Lucent\n|map-drop|libmingwex_a-[^m]|map-drop|libmingwex_a-misc\\.o"
  "ExpatTextChanged|lack the license \"expat\" from the copyright file of mingw-w64-i686-dev as it reads there|replace|free of charge|for a small fee"
  "ZplDisclaimerCut|lack the license \"ZPL-2\\.1\" from the copyright file of mingw-w64-i686-dev as it reads there|cut-entry|License: ZPL-2.1\n|    Disclaimer"
  # Every copyright line of the stanza stays, not the first one alone.
  "LucentLineDeleted|the license \"Lucent\" from [^\"]* in the notices lacks the copyright line \"1997-2001 Lucent Technologies\"|replace|Copyright: 1997-2001 Lucent Technologies\n|"
  "DavidGayFirstLineDeleted|the license \"David-Gay\" from [^\"]* in the notices lacks the copyright line \"1998, 2000 Lucent Technologies\"|replace|Copyright: 1998, 2000 Lucent Technologies\n           |Copyright: "
  "DavidGayLastLineDeleted|the license \"David-Gay\" from [^\"]* in the notices lacks the copyright line \"2004, 2005 David M\\. Gay\"|replace|           2004, 2005 David M. Gay\n|"
  # Every file a licence covers is named beside it.
  "DavidGayFilesDeleted|the license \"David-Gay\" from [^\"]* in the notices does not name mingw-w64-crt/gdtoa/strtodnrp\\.c|replace|Files: mingw-w64-crt/gdtoa/strtodnrp.c\n|"
  # GCC's runtime exception, from the GCC source that built the runtime.
  "GccExceptionChanged|lack the license \"GCC-exception-3\\.1\" from the source of GCC [0-9.]+ as it reads there|replace|No Weakening of GCC Copyleft|No Weakening of the Copyleft"
  "GccExceptionCut|lack the license \"GCC-exception-3\\.1\" from the source of GCC [0-9.]+ as it reads there|cut-entry|License: GCC-exception-3.1\n|    0. Definitions."
  # The demangler's notice, from the same source.
  "DemanglerNoticeDeleted|lack the notice \"the sources named\" from the source of GCC [0-9.]+, which these are under: libiberty/cp-demangle\\.c|drop-entry|libiberty/cp-demangle.c"
  "DemanglerPermissionChanged|lack the notice \"the sources named\" from the source of GCC [0-9.]+ as it reads there, for libiberty/cp-demangle\\.c|replace|unlimited permission to link|permission to link"
  # Notices kept in the tree: in the notices, and the same as their source.
  "IntelLineDeleted|lacks the copyright line \"2015 Intel Corporation\"|replace|Copyright: 2015 Intel Corporation\n|"
  "KeptNoticeChangedByAWord|winpthreads-intel\\.txt is not the licence that [^ ]* gives mingw-w64-libraries/winpthreads/src/mutex\\.c|kept-replace|winpthreads-intel.txt|to any person|to a person"
  "KeptNoticeCut|winpthreads-intel\\.txt is not the licence that [^ ]* gives mingw-w64-libraries/winpthreads/src/mutex\\.c|kept-cut|winpthreads-intel.txt|THE SOFTWARE IS PROVIDED"
  # Notices in the headers compiled into the program or what it links.
  # snprintf.o's debug information names stdarg.h, which has its own
  # exception; whether the toolchain already links a member that does
  # differs, so the notices are written for the map with it first.
  "StdargNoticeMissing|^error: the notices lack the notice \"the headers compiled in\" from the headers of mingw-w64-common as it reads there, for stdarg\\.h $|map-add|{libmingwex.a}(lib32_libmingwex_a-snprintf.o)|rewrite|drop-entry|Files: stdarg.h\n"
  "HeaderNoticeSentenceDropped|lack the notice \"the headers compiled in\" from the headers of g\\+\\+-mingw-w64-i686-posix as it reads there, for backward/binders\\.h|replace|purpose. It is provided \"as is\" without express or\n    implied warranty.|purpose."
  "HewlettPackardDeleted|lack the notice \"the headers compiled in\" from the headers of g\\+\\+-mingw-w64-i686-posix as it reads there, for backward/binders\\.h|drop-entry|Copyright: 1994 Hewlett-Packard Company"
  "SiliconGraphicsTextChanged|lack the notice \"the headers compiled in\" from the headers of g\\+\\+-mingw-w64-i686-posix as it reads there|replace|Silicon Graphics makes no|SGI makes no")
