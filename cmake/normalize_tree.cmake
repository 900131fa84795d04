cmake_minimum_required(VERSION 3.25)
# Run by cpack on the tree it is about to pack. The install gives every file
# fixed rights, but the folders that cpack itself makes follow the builder's
# umask: give them rwxr-xr-x. Only real folders inside the tree are touched:
# the glob does not follow links, and a link to a folder is left alone.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)

foreach(entry IN LISTS entries ITEMS ${CPACK_TEMPORARY_DIRECTORY})
  if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
