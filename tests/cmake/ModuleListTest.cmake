cmake_minimum_required(VERSION 3.25)
# Runs ironstride_check_module_list over scratch trees in child cmake processes and checks which
# configure and which fail, and that a failure names the folder.

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  foreach(dir IN LISTS ARGN)
    file(WRITE ${root}/${dir}/CMakeLists.txt "")
  endforeach()
endfunction()

# Configures a tree whose module list is `modules`; sets `rc` and `out` in the caller.
function(check root modules)
  file(WRITE ${root}/check.cmake
       "cmake_minimum_required(VERSION 3.25)\nset(PROJECT_SOURCE_DIR \"${root}\")\ninclude(\"${MODULES_SCRIPT}\")\n"
       "ironstride_check_module_list(\"${modules}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${root}/check.cmake RESULT_VARIABLE code
                  OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(rc ${code} PARENT_SCOPE)
  set(out "${o}${e}" PARENT_SCOPE)
endfunction()

# `condition` is the text of an if() condition, evaluated in the caller's scope.
macro(expect what condition)
  cmake_language(EVAL CODE "if(NOT (${condition}))\nmessage(SEND_ERROR \"FAILED: ${what}\")\nendif()")
endmacro()

# Every folder listed, and a listed module that does not exist yet: configures.
make_tree(${SCRATCH} engine/core shell tests/engine/core bench/core)
check(${SCRATCH} "engine/core;shell;mechs")
expect("listed folders and a planned module configure" "rc EQUAL 0")
string(FIND "${out}" "mechs" planned)
expect("the planned module is reported" "NOT planned EQUAL -1")

# A listed folder that exists without a CMakeLists.txt yet is still allowed.
file(MAKE_DIRECTORY ${SCRATCH}/radar)
check(${SCRATCH} "engine/core;shell;radar")
expect("a listed folder without CMakeLists.txt configures" "rc EQUAL 0")

# Unlisted folders with a CMakeLists.txt, at the top and under engine/: each is named.
make_tree(${SCRATCH} engine/core engine/extra shell camera)
check(${SCRATCH} "engine/core;shell")
expect("an unlisted folder fails the configure step" "NOT rc EQUAL 0")
string(FIND "${out}" "engine/extra" named_engine)
string(FIND "${out}" "camera" named_top)
expect("the unlisted engine folder is named" "NOT named_engine EQUAL -1")
expect("the unlisted top folder is named" "NOT named_top EQUAL -1")

# A folder without a CMakeLists.txt is not a module and needs no listing.
make_tree(${SCRATCH} engine/core)
file(MAKE_DIRECTORY ${SCRATCH}/notes)
check(${SCRATCH} "engine/core")
expect("a plain folder is not a module" "rc EQUAL 0")
file(REMOVE_RECURSE ${SCRATCH})
