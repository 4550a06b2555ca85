# Checks the root module list against the folders on disk.
#
# A module is a folder at the top of the repository or under engine/ with its own CMakeLists.txt.
# tests/ and bench/ are not modules: they hold one folder per module and are added on their own;
# fuzz/ is built only on request (IRONSTRIDE_FUZZ).
# The rule:
#   - a folder with a CMakeLists.txt that the list does not name fails the configure step;
#   - a listed module whose folder or CMakeLists.txt does not exist yet is allowed (it is
#     planned) and reported in one status line.

set(IRONSTRIDE_NOT_MODULES tests bench fuzz build cmake content docs scripts)

function(ironstride_check_module_list modules)
  file(GLOB top RELATIVE ${PROJECT_SOURCE_DIR} LIST_DIRECTORIES false
       ${PROJECT_SOURCE_DIR}/*/CMakeLists.txt ${PROJECT_SOURCE_DIR}/engine/*/CMakeLists.txt)
  set(unlisted "")
  foreach(list IN LISTS top)
    get_filename_component(dir ${list} DIRECTORY)
    if(dir IN_LIST IRONSTRIDE_NOT_MODULES OR dir MATCHES "^build")
      continue()
    endif()
    if(NOT dir IN_LIST modules)
      list(APPEND unlisted ${dir})
    endif()
  endforeach()
  if(unlisted)
    list(JOIN unlisted ", " names)
    message(FATAL_ERROR "Module folder(s) with a CMakeLists.txt missing from IRONSTRIDE_MODULES in "
                        "${PROJECT_SOURCE_DIR}/CMakeLists.txt: ${names}. Add them to the list.")
  endif()
  set(planned "")
  foreach(module IN LISTS modules)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${module}/CMakeLists.txt)
      list(APPEND planned ${module})
    endif()
  endforeach()
  if(planned)
    list(JOIN planned " " names)
    message(STATUS "Modules listed but not present yet: ${names}")
  endif()
endfunction()
