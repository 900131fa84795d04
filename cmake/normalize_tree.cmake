# Run by cpack on the tree it is about to pack. The install gives every file
# fixed rights, but the folders that cpack itself makes follow the builder's
# umask: give them rwxr-xr-x.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)

foreach(folder IN LISTS folders ITEMS ${CPACK_TEMPORARY_DIRECTORY})
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
