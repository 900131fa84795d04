# Cases for check_notices.cmake, each run on the real notices and a small
# link map, both changed as the case says: "name|expected|change", where
# expected is "passes" or a regular expression over the check's error, and
# change is one of
#   none
#   drop-component|NAME      the entry of component NAME
#   drop-license|NAME        the license NAME and its text
#   replace|OLD|NEW          text OLD of the notices by NEW
#   map-add|ITEM             archive(member) or object ITEM linked as well
#   map-drop|REGEX           every linked item whose path matches REGEX
set(notices_cases
  "AsShipped|passes|none"
  "LocklessLicenseDeleted|winpthreads entry of the notices lacks the BSD-3-clause-Lockless license|drop-license|BSD-3-clause-Lockless"
  "ExpatTextChanged|the expat text in the notices is not the one in|replace|free of charge|for a small fee"
  "PrintfFiledUnderGdtoa|no entry in the notices for MinGW-w64 printf|drop-component|MinGW-w64 printf"
  "DemanglerFiledUnderGccRuntime|no entry in the notices for libiberty demangler|drop-component|libiberty demangler"
  "DemanglerPermissionMissing|GPL-2\\+-libiberty text in the notices lacks the sentence|replace|unlimited permission to link|permission to link"
  "StrtodnrpFiledUnderLucent|Files line of Lucent in the gdtoa entry names strtodnrp|replace|    strtof, strtopx, sum|    strtodnrp, strtof, strtopx, sum"
  "DavidGayFilesWrong|strtodnrp is under David-Gay, but the Files line|replace|Files: strtodnrp|Files: qnan"
  "UnknownObject|libssp\\.a\\(ssp\\.o\\) is linked into the \\.exe, but belongs to no|map-add|/usr/lib/gcc/i686-w64-mingw32/12-posix/libssp.a(ssp.o)"
  "WinpthreadsNotLinked|the notices name winpthreads, which is not linked|map-drop|/libpthread\\.a\\("
  "DavidGayNotLinked|gdtoa entry of the notices gives the David-Gay license, which nothing|map-drop|strtodnrp")

# The small link map: a few items of each rule, and every item that a
# "Files:" line names.
set(notices_case_lib /usr/i686-w64-mingw32/lib)
set(notices_case_gcc /usr/lib/gcc/i686-w64-mingw32/12-posix)
set(notices_case_map
  "${notices_case_gcc}/libstdc++.a(cp-demangle.o)"
  "${notices_case_gcc}/libstdc++.a(vterminate.o)"
  "${notices_case_gcc}/libstdc++.a(ios_init.o)"
  "${notices_case_gcc}/libgcc.a(_chkstk_ms.o)"
  "${notices_case_gcc}/libgcc_eh.a(unwind-dw2.o)"
  "${notices_case_lib}/libmingw32.a(lib32_libmingw32_a-gccmain.o)"
  "${notices_case_lib}/libkernel32.a(libkernel32s00020.o)"
  "${notices_case_lib}/libmsvcrt.a(lib32_libmsvcrt_common_a-acrt_iob_func.o)"
  "${notices_case_lib}/libmsvcrt.a(lib32_libmsvcrt_extra_a-lc_locale_func.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-btowc.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-mingw_pformat.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-mingw_vsnprintf.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-mingw_vsprintf.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-dmisc.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-gdtoa.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-gethex.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-gmisc.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-hd_init.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-hexnan.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-misc.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-smisc.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-strtodg.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-strtof.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-strtopx.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-sum.o)"
  "${notices_case_lib}/libmingwex.a(lib32_libmingwex_a-strtodnrp.o)"
  "${notices_case_lib}/libpthread.a(libwinpthread_la-mutex.o)"
  "${notices_case_lib}/crt2.o"
  "${notices_case_gcc}/crtbegin.o"
  "${notices_case_gcc}/crtend.o"
  # The program's own, in the build folder: not third-party.
  "CMakeFiles/feladat36.dir/main.cpp.obj")
