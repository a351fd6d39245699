# Copies one shipped file (SOURCE) into the program folder (TARGET), unless the player changed
# the copy there: RECORD holds the hash of the shipped version last copied, and a copy that
# still has that hash (or is missing) is replaced. A changed copy is kept as it is.
#   cmake -DSOURCE=... -DTARGET=... -DRECORD=... -P CopyAsset.cmake
file(SHA256 "${SOURCE}" shipped)
set(copied "")
if(EXISTS "${RECORD}")
  file(READ "${RECORD}" copied)
  string(STRIP "${copied}" copied)
endif()

if(EXISTS "${TARGET}")
  file(SHA256 "${TARGET}" present)
else()
  set(present "")
endif()

if(present STREQUAL shipped)
  set(copied "${shipped}")
elseif(present STREQUAL "" OR present STREQUAL copied)
  get_filename_component(folder "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
  set(copied "${shipped}")
else()
  message(STATUS "Kept ${TARGET}: changed in the program folder, so the shipped version is not copied over it")
endif()
# Rewritten every time: the build rule runs again only when the shipped file changes.
file(WRITE "${RECORD}" "${copied}\n")
