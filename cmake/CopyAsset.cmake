# Copies each shipped file of SOURCE_DIR into the program folder TARGET_DIR, unless the player
# changed the copy there: RECORD_DIR holds, per file, the hash of the shipped version last
# copied, and a copy that still has that hash (or is missing) is replaced. A changed copy is kept
# as it is. Run at every build, so a shipped file deleted from the program folder comes back.
#   cmake -DSOURCE_DIR=... -DTARGET_DIR=... -DRECORD_DIR=... -P CopyAsset.cmake
function(vasq_copy_asset source target record)
  file(SHA256 "${source}" shipped)
  set(copied "")
  if(EXISTS "${record}")
    file(READ "${record}" copied)
    string(STRIP "${copied}" copied)
  endif()

  if(EXISTS "${target}")
    file(SHA256 "${target}" present)
  else()
    set(present "")
  endif()

  if(present STREQUAL shipped)
    set(copied "${shipped}")
  elseif(present STREQUAL "" OR present STREQUAL copied)
    get_filename_component(folder "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${source}" "${target}")
    message(STATUS "Program folder: ${target}")
    set(copied "${shipped}")
  else()
    message(STATUS "Kept ${target}: changed in the program folder, so the shipped version is not copied over it")
  endif()
  file(WRITE "${record}" "${copied}\n")
endfunction()

file(GLOB_RECURSE assets LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(asset IN LISTS assets)
  vasq_copy_asset("${SOURCE_DIR}/${asset}" "${TARGET_DIR}/${asset}" "${RECORD_DIR}/${asset}.sha256")
endforeach()
