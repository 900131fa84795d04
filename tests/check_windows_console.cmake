cmake_minimum_required(VERSION 3.25)
# Tries under Wine's Command Prompt one way that README.txt gives to start
# feladat36 or to save its report, in a folder of its own that holds the
# .exe EXE (and for a double-click the launcher LAUNCHER) alone. CASE is:
#   launcher     a double-click on the launcher, which Explorer runs with
#                cmd /c from another folder: the report, then the prompt
#                of pause, which takes one key and no more
#   keep-window  README.txt's cmd /k line: after the report the window
#                still reads commands
#   save         README.txt's line that saves the report: the file holds
#                it, nothing else is said, ERRORLEVEL is 0
#   save-fails   the same line where report.txt cannot be opened (it is a
#                folder): Command Prompt says why, the program is not
#                started, and ERRORLEVEL keeps the value it had
#   compiler     README.txt's g++ line where no g++ is on PATH: Command
#                Prompt's words and ERRORLEVEL are those README.txt
#                quotes; then, after README.txt's set PATH line naming a
#                folder whose g++.exe is the program, the same line runs it
# WINE runs cmd; README is the README.txt of the build; SCRATCH is emptied.
file(REMOVE_RECURSE ${SCRATCH})
set(folder ${SCRATCH}/feladat36)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${EXE} ${folder}/feladat36.exe)

# Wine's drive Z: is the root folder.
function(windows_path path out)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# The first line of README.txt that matches PATTERN, as a command.
function(readme_line pattern out)
  file(STRINGS ${README} lines REGEX "${pattern}")
  if(NOT lines)
    message(FATAL_ERROR "README.txt has no line that matches: ${pattern}")
  endif()
  list(GET lines 0 line)
  string(STRIP "${line}" line)
  message(STATUS "README.txt: ${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(run_cmd input directory)
  file(WRITE ${SCRATCH}/input.txt "${input}")
  execute_process(COMMAND ${WINE} cmd ${ARGN}
    INPUT_FILE ${SCRATCH}/input.txt WORKING_DIRECTORY ${directory}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
    TIMEOUT 120)
  message(STATUS "cmd ${ARGN}: status ${status}\nstdout: ${out}\nstderr: ${err}")
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${CASE}: ${what}")
  endif()
endfunction()

# Seven rows of the table and the winner. CMake reads a process's output
# with its CRs dropped; the whole-program tests check the report byte for
# byte, line ends and all.
string(REPEAT "[\t012]+\n" 7 report)
string(APPEND report "A gyoztes: [0-6]\n")

if(CASE STREQUAL "launcher")
  file(COPY_FILE ${LAUNCHER} ${folder}/feladat36.cmd)
  # What is left of the keys once the launcher has ended.
  windows_path(${folder}/feladat36.cmd launcher)
  file(WRITE ${SCRATCH}/double-click.cmd
    "@call \"${launcher}\"\r\n@set /p left=\r\n@echo left=[%left%]\r\n")
  windows_path(${SCRATCH}/double-click.cmd double_click)
  run_cmd("ab\r\n" ${SCRATCH} /c ${double_click})
  expect("${out}" "^${report}Press any key" "no report, or no prompt after it")
  expect("${out}" "left=\\[b\\]" "the launcher did not take one key")
elseif(CASE STREQUAL "keep-window")
  readme_line("^ +cmd /. feladat36$" line)
  separate_arguments(line UNIX_COMMAND "${line}")
  list(POP_FRONT line cmd)
  run_cmd("echo still-open\r\nexit\r\n" ${folder} ${line})
  expect("${out}" "^${report}.*still-open" "the window closed after the report")
elseif(CASE MATCHES "^save")
  readme_line("^ +feladat36 > report.txt$" line)
  file(WRITE ${SCRATCH}/save.cmd
    "@cmd /c exit 7\r\n@${line}\r\n@echo level=%ERRORLEVEL%\r\n")
  windows_path(${SCRATCH}/save.cmd save)
  if(CASE STREQUAL "save")
    run_cmd("" ${folder} /c ${save})
    file(READ ${folder}/report.txt saved)
    expect("${saved}" "^${report}$" "report.txt does not hold the report")
    expect("${out}" "^level=0\n$" "said more than the level, or not 0")
  else()
    file(MAKE_DIRECTORY ${folder}/report.txt)
    run_cmd("" ${folder} /c ${save})
    # Windows says "Access is denied.", Wine "Access denied.".
    expect("${err}" "^Access (is )?denied[.][\r\n]*$"
      "Command Prompt does not say why, or the program said something")
    expect("${out}" "^level=7\n$" "ERRORLEVEL did not keep its value")
  endif()
elseif(CASE STREQUAL "compiler")
  readme_line("^ +g\\+\\+ .*main\\.cpp -o " build)
  # The set PATH line holds a semicolon, which would split a CMake list.
  file(READ ${README} text)
  if(NOT text MATCHES "\n +(set PATH=)[^;\r\n]+(;%PATH%)\r?\n")
    message(FATAL_ERROR "README.txt has no line: set PATH=...;%PATH%")
  endif()
  set(set_path_start "${CMAKE_MATCH_1}")
  set(set_path_end "${CMAKE_MATCH_2}")
  # What README.txt says of a g++ that is not on PATH, on one line.
  string(REGEX REPLACE "[\r\n ]+" " " text "${text}")
  if(NOT text MATCHES "says \"'g\\+\\+' is not recognized ([^\"]+)\" and ERRORLEVEL is ([0-9]+)")
    message(FATAL_ERROR "README.txt does not say what Command Prompt says "
      "of a g++ that is not on PATH")
  endif()
  set(words "${CMAKE_MATCH_1}")
  set(level "${CMAKE_MATCH_2}")
  # Windows says "'g++' is not recognized as an internal or external
  # command, ...", Wine "Can't recognize '...' as an internal or external
  # command, or batch script.": README.txt must quote what both share.
  set(shared "as an internal or external command")
  expect("${words}" "^${shared}" "README.txt quotes other words: ${words}")
  file(WRITE ${SCRATCH}/build.cmd "@${build}\r\n@echo level=%ERRORLEVEL%\r\n")
  windows_path(${SCRATCH}/build.cmd build_cmd)
  run_cmd("" ${folder} /c ${build_cmd})
  expect("${err}" "${shared}" "Command Prompt does not say that g++ is unknown")
  expect("${out}" "^level=${level}\n$" "ERRORLEVEL is not ${level}")
  # A folder whose g++.exe is the program, named in the set PATH line.
  file(MAKE_DIRECTORY ${SCRATCH}/bin)
  file(COPY_FILE ${EXE} ${SCRATCH}/bin/g++.exe)
  windows_path(${SCRATCH}/bin bin)
  file(WRITE ${SCRATCH}/path.cmd "@${set_path_start}${bin}${set_path_end}\r\n"
    "@${build}\r\n@echo level=%ERRORLEVEL%\r\n")
  windows_path(${SCRATCH}/path.cmd path_cmd)
  run_cmd("" ${folder} /c ${path_cmd})
  expect("${out}" "^${report}level=0\n$" "the g++ line did not run the g++ on PATH")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
