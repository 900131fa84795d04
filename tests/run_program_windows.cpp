/*
 * Runs a program as a child process on Windows and gathers how it ended, what it wrote and how
 * long it took. RunProgram refuses the options it cannot honour, sets up the three standard
 * handles, starts the child suspended, puts it in a job and only then lets it run. Standard error,
 * and standard output when not redirected elsewhere, go to scratch files that are read back after
 * the wait. A scratch file, pipe or job that cannot be made throws, while a failure to start or to
 * wait is put in the result.
 */
#include "run_program.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <windows.h>

namespace {

// Windows' own words for the last error.
std::string LastError(const std::string &what) {
  // Fetched before any other call here, since a later API call may overwrite the thread's last
  // error.
  const DWORD code = GetLastError();
  char text[512] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string said = text;
  // System messages end in a line break, which would split the one-line text built below. If no
  // message was found, the text stays empty and the number alone tells the error.
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) {
    said.pop_back();
  }
  return what + ": error " + std::to_string(code) + ": " + said;
}

// Owns a handle and closes it on every path out.
class Handle {
public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() { Reset(); }
  // The source is left null, so that only one object closes the handle.
  Handle(Handle &&other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
  }
  Handle &operator=(Handle &&other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;

  HANDLE Get() const { return handle_; }
  void Reset() {
    // Null and INVALID_HANDLE_VALUE both mean that nothing is owned. Setting null afterwards makes
    // a second Reset, or the destructor after it, do nothing.
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
    handle_ = nullptr;
  }

private:
  HANDLE handle_;
};

// Every handle made here may be inherited, but a child inherits only those
// named in its list.
SECURITY_ATTRIBUTES Inheritable() {
  return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

Handle Opened(HANDLE handle, const std::string &what) {
  // CreateFile reports failure with INVALID_HANDLE_VALUE and CreateJobObject with null, so both
  // are tested.
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    throw std::runtime_error(LastError(what));
  }
  return Handle(handle);
}

// A scratch file that the child writes and that vanishes once the last
// handle is closed.
Handle ScratchFile() {
  char dir[MAX_PATH];
  char path[MAX_PATH];
  // With 0 as its number, GetTempFileName picks an unused name and creates the file, which is why
  // the open below uses CREATE_ALWAYS and not CREATE_NEW.
  if (GetTempPathA(MAX_PATH, dir) == 0 ||
      GetTempFileNameA(dir, "f36", 0, path) == 0) {
    throw std::runtime_error(LastError("scratch file name"));
  }
  SECURITY_ATTRIBUTES inherit = Inheritable();
  return Opened(
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  &inherit, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                  nullptr),
      path);
}

std::string ReadAll(HANDLE file) {
  // The child wrote through an inherited handle to the same open file, so the shared position
  // stands after its last byte. Without the rewind nothing would be read.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    text.append(chunk, got);
  }
  return text;
}

struct Pipe {
  Handle read;
  Handle write;
};

// Both ends come out inheritable; the caller closes the end it does not need or withdraws its
// inheritance. A size of 0 leaves the buffer size to the system.
Pipe MakePipe(DWORD size = 0) {
  SECURITY_ATTRIBUTES inherit = Inheritable();
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, size)) {
    throw std::runtime_error(LastError("CreatePipe"));
  }
  return Pipe{Handle(read), Handle(write)};
}

// Quotes one argument so that the C runtime's parser gives it back whole.
std::string Quote(const std::string &arg) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      backslashes++;
      continue;
    }
    // Backslashes matter to the parser only before a quote. One backslash and a quote become three
    // backslashes and a quote, while the one in a\b stays single.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

// The list of handles that the child inherits, and nothing else.
class InheritList {
public:
  explicit InheritList(std::vector<HANDLE> handles)
      : handles_(std::move(handles)) {
    SIZE_T size = 0;
    // This first call is expected to fail; it only fills in the size that the buffer needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    buffer_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      throw std::runtime_error(LastError("InitializeProcThreadAttributeList"));
    }
    // The attribute list keeps a pointer to the handles, not a copy, so handles_ must live as long
    // as the list. That is also why the class cannot be copied.
    if (!UpdateProcThreadAttribute(
            list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
            handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      // The destructor does not run when the constructor throws, so the list is released by hand.
      DeleteProcThreadAttributeList(list_);
      throw std::runtime_error(LastError("UpdateProcThreadAttribute"));
    }
  }
  ~InheritList() { DeleteProcThreadAttributeList(list_); }
  InheritList(const InheritList &) = delete;
  InheritList &operator=(const InheritList &) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

private:
  std::vector<HANDLE> handles_;
  std::vector<char> buffer_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// The program and whatever it starts belong to a job that ends with its
// last handle, so that nothing outlives the run.
Handle MakeJob() {
  Handle job = Opened(CreateJobObjectA(nullptr, nullptr), "CreateJobObject");
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation,
                               &limits, sizeof limits)) {
    throw std::runtime_error(LastError("SetInformationJobObject"));
  }
  return job;
}

// Takes up to limit bytes from the pipe as they come, while the process
// runs and the deadline allows.
std::string Take(HANDLE pipe, std::size_t limit, HANDLE process,
                 std::chrono::steady_clock::time_point deadline) {
  std::string taken;
  while (taken.size() < limit && std::chrono::steady_clock::now() < deadline) {
    DWORD ready = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe, which would carry the loop past
    // its deadline.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr)) {
      break; // the writer is gone
    }
    if (ready == 0) {
      // Sleeps for about a millisecond, or less if the process ends meanwhile. The loop does not
      // stop on that end itself, so bytes still in the pipe are taken first.
      WaitForSingleObject(process, 1);
      continue;
    }
    char chunk[256];
    // Never asks for more than is ready, fits the chunk or is still allowed: with a limit of 1000,
    // 900 taken and 300 ready, it asks for 100.
    const DWORD want = static_cast<DWORD>(
        std::min<std::size_t>({ready, sizeof chunk, limit - taken.size()}));
    DWORD got = 0;
    if (!ReadFile(pipe, chunk, want, &got, nullptr) || got == 0) {
      break;
    }
    taken.append(chunk, got);
  }
  return taken;
}

} // namespace

// Unsupported options throw std::logic_error before anything is created. The locals own everything
// else, so the job closes on return and ends whatever the child left running.
RunResult RunProgram(const RunOptions &options) {
  if (options.out == Stdout::Full || options.out == Stdout::Limited) {
    throw std::logic_error("Windows has no always full device, and no limit "
                           "on the size of a file a process may write");
  }
  if (options.sigpipeIgnored) {
    throw std::logic_error("Windows has no SIGPIPE");
  }
  if (options.outputCap > 0 || !options.workingDirectory.empty() ||
      options.stop != nullptr) {
    throw std::logic_error("a cap on the output, a working directory and a "
                           "stop are for the POSIX runner only");
  }
  Handle out = ScratchFile();
  Handle err = ScratchFile();
  Pipe stdinPipe;
  Handle in;
  if (options.silentStdinPipe) {
    // The writer stays here, open and silent, until the run is over.
    stdinPipe = MakePipe();
    SetHandleInformation(stdinPipe.write.Get(), HANDLE_FLAG_INHERIT, 0);
  } else {
    SECURITY_ATTRIBUTES inherit = Inheritable();
    in = Opened(CreateFileA("NUL", GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr),
                "NUL");
  }
  Pipe gone;
  HANDLE childOut = out.Get();
  if (options.out == Stdout::Closed) {
    childOut = INVALID_HANDLE_VALUE;
  } else if (options.out == Stdout::ReaderGone) {
    gone = MakePipe();
    // With the only reader closed before the child starts, its writes to standard output fail.
    gone.read.Reset();
    childOut = gone.write.Get();
  } else if (options.out == Stdout::ReaderTakesSome) {
    // A writer then waits until the reader has taken all but the byte that
    // the pipe holds.
    gone = MakePipe(1);
    SetHandleInformation(gone.read.Get(), HANDLE_FLAG_INHERIT, 0);
    childOut = gone.write.Get();
  }

  STARTUPINFOEXA startup{};
  // Must be the size of the extended structure, or the attribute list is not accepted.
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput =
      options.silentStdinPipe ? stdinPipe.read.Get() : in.Get();
  startup.StartupInfo.hStdOutput = childOut;
  startup.StartupInfo.hStdError = err.Get();
  std::vector<HANDLE> inherited = {startup.StartupInfo.hStdInput,
                                   startup.StartupInfo.hStdError};
  // A closed standard output has no real handle, and the inherit list may hold only valid,
  // inheritable ones.
  if (childOut != INVALID_HANDLE_VALUE) {
    inherited.push_back(childOut);
  }
  InheritList inheritList(inherited);
  startup.lpAttributeList = inheritList.Get();

  // A bare file name: CreateProcess looks first in the directory of the
  // test binary, where the build puts the program too.
  std::string command =
      Quote(options.program.empty() ? ProgramUnderTest() : options.program);
  for (const std::string &arg : options.args) {
    command += " " + Quote(arg);
  }

  Handle job = MakeJob();
  RunResult result;
  PROCESS_INFORMATION child{};
  // Taken before the child is created, so both the deadline and the reported seconds include its
  // start.
  const auto started = std::chrono::steady_clock::now();
  // Suspended until it is in the job, so that it cannot start anything
  // outside it.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                      nullptr, &startup.StartupInfo, &child)) {
    result.notStarted = LastError("CreateProcessA");
    return result;
  }
  Handle process(child.hProcess);
  Handle thread(child.hThread);
  if (!AssignProcessToJobObject(job.Get(), process.Get())) {
    result.notStarted = LastError("AssignProcessToJobObject");
    // The child is not in the job here, so closing the job would leave it suspended for good.
    TerminateProcess(process.Get(), 1);
    return result;
  }
  ResumeThread(thread.Get());
  const auto deadline =
      started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(options.deadlineSeconds));
  std::string taken;
  if (options.out == Stdout::ReaderTakesSome) {
    // While this copy of the writing end is open, the pipe never looks broken, and Take could not
    // notice that the child has gone.
    gone.write.Reset();
    taken = Take(gone.read.Get(), static_cast<std::size_t>(options.outLimit),
                 process.Get(), deadline);
    // Whatever the child writes after the limit now meets a pipe without a reader.
    gone.read.Reset();
  }

  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Take may have used up the time. A negative rest would turn into a huge unsigned wait, such as
  // -5 into 4294967291 ms; 0 just checks whether the process has ended.
  const DWORD leftMs = static_cast<DWORD>(std::max<long long>(left.count(), 0));
  switch (WaitForSingleObject(process.Get(), leftMs)) {
  case WAIT_OBJECT_0: {
    DWORD code = 0;
    if (GetExitCodeProcess(process.Get(), &code)) {
      result.finished = true;
      // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819, the same cast
      // that a test's expected value goes through.
      result.exitCode = static_cast<int>(code);
    } else {
      result.waitFailed = LastError("GetExitCodeProcess");
    }
    break;
  }
  case WAIT_TIMEOUT:
    // Ends the child together with all it started in the job. Termination is asynchronous, so the
    // wait makes sure the child is gone before its output is read; finished is not set on this
    // path.
    TerminateJobObject(job.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
    break;
  default:
    result.waitFailed = LastError("WaitForSingleObject");
    break;
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  // For a closed output or a reader that is gone, the scratch file was never handed to the child,
  // so this gives an empty string.
  result.out =
      options.out == Stdout::ReaderTakesSome ? taken : ReadAll(out.Get());
  result.err = ReadAll(err.Get());
  return result;
}
