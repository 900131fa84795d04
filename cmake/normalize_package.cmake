cmake_minimum_required(VERSION 3.25)
# Run by cpack on the packages it made, so that every clean build of a commit
# gives the same bytes.
# - A Debian package is unpacked and built again by dpkg-deb: CPack's
#   Installed-Size adds up the st_size of folders too, which depends on the
#   filesystem (4096 bytes on ext4, 80 on tmpfs), so it is set here the way
#   dpkg-gencontrol counts, 1 KiB per folder and each file rounded up to
#   KiB. Rights are fixed and owners are root, whatever the umask and user,
#   and SOURCE_DATE_EPOCH gives every time in it.
# - In a zip, strip-nondeterminism sets every time to SOURCE_DATE_EPOCH,
#   and its order of entries, rights and owners to fixed ones.

function(rebuild_deb package)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/rebuilt)
  set(control_folder ${tree}/DEBIAN)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb --raw-extract ${package} failed")
  endif()

  # The glob does not follow links, so nothing outside the tree is read.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
  set(kib 0)
  foreach(entry IN LISTS entries ITEMS ${tree})
    if(IS_SYMLINK ${entry})
      set(kib_of_entry 1)
    elseif(IS_DIRECTORY ${entry})
      set(kib_of_entry 1)
      file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
      file(SIZE ${entry} bytes)
      math(EXPR kib_of_entry "(${bytes} + 1023) / 1024")
      # Programs rwxr-xr-x, everything else rw-r--r--.
      execute_process(COMMAND test -x ${entry} RESULT_VARIABLE not_program)
      set(rights OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      if(NOT not_program)
        list(APPEND rights OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
      endif()
      file(CHMOD ${entry} PERMISSIONS ${rights})
    endif()
    cmake_path(IS_PREFIX control_folder ${entry} in_control)
    if(NOT in_control)
      math(EXPR kib "${kib} + ${kib_of_entry}")
    endif()
  endforeach()

  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n"
    control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")

  execute_process(
    COMMAND dpkg-deb --root-owner-group -Zgzip -z9 --build ${tree} ${package}
    OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb --build ${package} failed")
  endif()
  file(REMOVE_RECURSE ${tree})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    rebuild_deb(${package})
  elseif(package MATCHES "\\.zip$")
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
      message(FATAL_ERROR "strip-nondeterminism is needed for a reproducible "
        "zip (Debian package strip-nondeterminism)")
    endif()
    # The DOS times in a zip are local: write them for UTC everywhere.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
              ${STRIP_NONDETERMINISM} --type zip --normalizers +zip
              --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip-nondeterminism ${package} failed")
    endif()
  endif()
endforeach()
