#include "run_program.h"

#include <chrono>
#include <stdexcept>

#include <windows.h>

namespace {

constexpr DWORD kDeadlineMs = 20000;

// Quotes one argument so that the C runtime's parser gives it back whole.
std::string Quote(const std::string &arg) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      backslashes++;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

// A scratch file that the child writes through an inherited handle and that
// vanishes once the last handle is closed.
HANDLE ScratchFile() {
  char dir[MAX_PATH];
  char path[MAX_PATH];
  if (GetTempPathA(MAX_PATH, dir) == 0 ||
      GetTempFileNameA(dir, "f36", 0, path) == 0) {
    throw std::runtime_error("cannot name a scratch file");
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileA(
      path, GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
      nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open a scratch file");
  }
  return file;
}

std::string ReadAll(HANDLE file) {
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    text.append(chunk, got);
  }
  return text;
}

// Windows' own words for the last error.
std::string LastError(const char *what) {
  const DWORD code = GetLastError();
  char text[512] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string said = text;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) {
    said.pop_back();
  }
  return std::string(what) + ": error " + std::to_string(code) + ": " + said;
}

} // namespace

RunResult RunProgram(const RunOptions &options) {
  if (options.out == Stdout::Full || options.out == Stdout::Limited) {
    throw std::logic_error("Windows has no always full device, and no limit "
                           "on the size of a file a process may write");
  }
  HANDLE out = ScratchFile();
  HANDLE err = ScratchFile();

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE pipeWriter = INVALID_HANDLE_VALUE;
  if (options.silentStdinPipe) {
    if (!CreatePipe(&in, &pipeWriter, &inherit, 0)) {
      throw std::runtime_error("cannot make a pipe");
    }
    SetHandleInformation(pipeWriter, HANDLE_FLAG_INHERIT, 0);
  } else {
    in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput =
      options.out == Stdout::Closed ? INVALID_HANDLE_VALUE : out;
  startup.hStdError = err;

  // A bare file name: CreateProcess looks first in the directory of the
  // test binary, where the build puts the program too.
  std::string command =
      Quote(options.program.empty() ? ProgramUnderTest() : options.program);
  for (const std::string &arg : options.args) {
    command += " " + Quote(arg);
  }

  RunResult result;
  PROCESS_INFORMATION child{};
  const auto started = std::chrono::steady_clock::now();
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, nullptr, &startup, &child)) {
    CloseHandle(child.hThread);
    if (WaitForSingleObject(child.hProcess, kDeadlineMs) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(child.hProcess, &code);
      result.finished = true;
      result.exitCode = static_cast<int>(code);
    } else {
      TerminateProcess(child.hProcess, 1);
      WaitForSingleObject(child.hProcess, INFINITE);
    }
    CloseHandle(child.hProcess);
  } else {
    result.notStarted = LastError("CreateProcessA");
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  CloseHandle(in);
  if (pipeWriter != INVALID_HANDLE_VALUE) {
    CloseHandle(pipeWriter);
  }

  result.out = ReadAll(out);
  result.err = ReadAll(err);
  CloseHandle(out);
  CloseHandle(err);
  return result;
}
