// The runner for POSIX systems, with POSIX.1-2008 calls only. The test
// binary is single-threaded, so descriptors made close-on-exec just after
// they are opened cannot leak into a child started in between.
//
// It forks rather than calling posix_spawn, whose attributes can neither
// give the child a file size limit (Stdout::Limited) nor start it with
// SIGPIPE ignored, short of changing the test binary's own around the
// call, and which may report a failed exec only as the child's status 127,
// which a program could exit with too.
#include "run_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Reason(const std::string &what) {
  return what + ": " + std::strerror(errno);
}

// Owns a descriptor and closes it on every path out.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd &operator=(Fd &&other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;

  int Get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_;
};

// Every descriptor of the parent's is close-on-exec, so that the program
// gets its three streams and nothing else.
Fd CloseOnExec(int fd, const char *what) {
  Fd owned(fd);
  if (fd < 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    throw std::runtime_error(Reason(what));
  }
  return owned;
}

struct Pipe {
  Fd read;
  Fd write;
};

Pipe MakePipe() {
  int fds[2] = {-1, -1};
  if (pipe(fds) != 0) {
    throw std::runtime_error(Reason("pipe"));
  }
  Pipe made{Fd(fds[0]), Fd(fds[1])};
  for (const int fd : fds) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
      throw std::runtime_error(Reason("pipe"));
    }
  }
  return made;
}

Fd OpenFile(const char *path, int flags) {
  return CloseOnExec(open(path, flags), path);
}

// A scratch file that vanishes when closed.
class ScratchFile {
public:
  ScratchFile() : file_(std::tmpfile()) {
    if (file_ == nullptr) {
      throw std::runtime_error(Reason("scratch file"));
    }
    if (fcntl(fileno(file_), F_SETFD, FD_CLOEXEC) != 0) {
      std::fclose(file_);
      throw std::runtime_error(Reason("scratch file"));
    }
  }
  ~ScratchFile() { std::fclose(file_); }
  ScratchFile(const ScratchFile &) = delete;
  ScratchFile &operator=(const ScratchFile &) = delete;

  int Fd() const { return fileno(file_); }
  std::string ReadAll() {
    std::rewind(file_);
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
      text.append(chunk, got);
    }
    return text;
  }

private:
  std::FILE *file_;
};

// What the child is to be given; -1 for a stream it does not get.
struct ChildStreams {
  int in;
  int out;
  int err;
  int status; // close-on-exec: learns why exec failed, if it does
};

// Tells the parent through the status pipe what failed, then gives up.
[[noreturn]] void Fail(int status, const char *what) {
  const char *reason = std::strerror(errno);
  const char *parts[] = {what, ": ", reason};
  for (const char *part : parts) {
    (void)!write(status, part, std::strlen(part));
  }
  _exit(127);
}

// Between fork and exec. However the test binary was started, the program
// starts with the signals it acts on at their defaults and none blocked,
// in a process group of its own that the deadline can end whole. Only
// SIGPIPE may be asked to stay ignored.
[[noreturn]] void StartChild(const RunOptions &options,
                             const ChildStreams &streams, char *const argv[]) {
  const int defaults[] = {SIGPIPE, SIGCHLD, SIGXFSZ, SIGHUP,
                          SIGINT,  SIGQUIT, SIGTERM};
  for (const int s : defaults) {
    const bool ignored = s == SIGPIPE && options.sigpipeIgnored;
    if (signal(s, ignored ? SIG_IGN : SIG_DFL) == SIG_ERR) {
      Fail(streams.status, "signal");
    }
  }
  sigset_t none;
  sigemptyset(&none);
  if (sigprocmask(SIG_SETMASK, &none, nullptr) != 0 || setpgid(0, 0) != 0) {
    Fail(streams.status, "signal mask or process group");
  }
  if (dup2(streams.in, STDIN_FILENO) < 0 ||
      dup2(streams.err, STDERR_FILENO) < 0) {
    Fail(streams.status, "dup2");
  }
  if (streams.out < 0) {
    close(STDOUT_FILENO);
  } else if (dup2(streams.out, STDOUT_FILENO) < 0) {
    Fail(streams.status, "dup2 stdout");
  }
  if (!options.workingDirectory.empty() &&
      chdir(options.workingDirectory.c_str()) != 0) {
    Fail(streams.status, options.workingDirectory.c_str());
  }
  if (options.out == Stdout::Limited) {
    // Writes past the limit then fail with EFBIG instead of killing.
    const rlim_t limit = static_cast<rlim_t>(options.outLimit);
    const rlimit size = {limit, limit};
    if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
        setrlimit(RLIMIT_FSIZE, &size) != 0) {
      Fail(streams.status, "setrlimit");
    }
  }
  execv(argv[0], argv);
  Fail(streams.status, argv[0]);
}

enum class Read { Data, Empty, Ended };

Read ReadSome(int fd, std::string &text) {
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
    return Read::Data;
  }
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
    return Read::Empty;
  }
  return Read::Ended;
}

// How much the program has written to a file so far.
long Size(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

void NonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    throw std::runtime_error(Reason("fcntl"));
  }
}

} // namespace

RunResult RunProgram(const RunOptions &options) {
  // A parent that ignores SIGCHLD has its children reaped for it, and then
  // could not learn how they ended.
  if (signal(SIGCHLD, SIG_DFL) == SIG_ERR) {
    throw std::runtime_error(Reason("signal SIGCHLD"));
  }
  ScratchFile out;
  // The error stream is a pipe, so that a limit on file sizes given to the
  // child does not cut its message short too.
  Pipe err = MakePipe();
  Pipe status = MakePipe();
  Pipe stdinPipe = MakePipe();
  NonBlocking(err.read.Get());
  Fd devNull = OpenFile("/dev/null", O_RDONLY);
  Fd special;
  ChildStreams streams{options.silentStdinPipe ? stdinPipe.read.Get()
                                               : devNull.Get(),
                       out.Fd(), err.write.Get(), status.write.Get()};
  Pipe gone;
  switch (options.out) {
  case Stdout::Captured:
  case Stdout::Limited:
    break;
  case Stdout::Full:
    special = OpenFile("/dev/full", O_WRONLY);
    streams.out = special.Get();
    break;
  case Stdout::Closed:
    streams.out = -1;
    break;
  case Stdout::ReaderTakesSome:
    throw std::logic_error("a POSIX pipe cannot be made to hold one byte");
  case Stdout::ReaderGone:
    gone = MakePipe();
    gone.read.Reset();
    streams.out = gone.write.Get();
    break;
  }

  std::vector<std::string> words = {options.program.empty() ? ProgramUnderTest()
                                                            : options.program};
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char *> argv;
  for (std::string &word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  RunResult result;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    StartChild(options, streams, argv.data());
  }
  if (child < 0) {
    result.notStarted = Reason("fork");
    return result;
  }
  result.pid = child;
  // Also here, so that the group exists before any kill below.
  setpgid(child, child);
  // Only the child holds these now: their ends show when it is done.
  status.write.Reset();
  err.write.Reset();
  gone.write.Reset();
  devNull.Reset();
  stdinPipe.read.Reset();
  special.Reset();

  // The status pipe says something only if exec failed, and ends at exec.
  std::string notStarted;
  while (ReadSome(status.read.Get(), notStarted) != Read::Ended) {
  }

  const auto deadline = std::chrono::duration<double>(options.deadlineSeconds);
  int wait = 0;
  bool errOpen = true;
  while (true) {
    // Reads the error stream as it comes, so that a long message cannot
    // block the child; waits 2 ms either way.
    pollfd errReady = {err.read.Get(), POLLIN, 0};
    if (poll(&errReady, errOpen ? 1 : 0, 2) > 0 &&
        ReadSome(err.read.Get(), result.err) == Read::Ended) {
      errOpen = false;
    }
    const pid_t done = waitpid(child, &wait, WNOHANG);
    if (done == child) {
      result.finished = true;
      break;
    }
    if (done < 0 && errno != EINTR) {
      // Not ours to wait for any more, so not ours to signal either.
      result.waitFailed = Reason("waitpid");
      break;
    }
    const bool capped =
        options.outputCap > 0 &&
        (Size(out.Fd()) > options.outputCap ||
         static_cast<long>(result.err.size()) > options.outputCap);
    const bool stopped = options.stop != nullptr && *options.stop != 0;
    if (capped || stopped ||
        std::chrono::steady_clock::now() - started > deadline) {
      // The child is not reaped yet, so its group is still its own.
      kill(-child, SIGKILL);
      while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
      }
      result.capped = capped;
      break;
    }
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  while (errOpen && ReadSome(err.read.Get(), result.err) == Read::Data) {
  }

  if (!notStarted.empty()) {
    result.notStarted = notStarted;
    result.finished = false;
    return result;
  }
  if (result.finished) {
    if (WIFEXITED(wait)) {
      result.exitCode = WEXITSTATUS(wait);
    } else if (WIFSIGNALED(wait)) {
      result.signal = WTERMSIG(wait);
    }
  }
  result.out = out.ReadAll();
  if (options.outputCap > 0) {
    const std::size_t cap = static_cast<std::size_t>(options.outputCap);
    result.out.resize(std::min(result.out.size(), cap));
    result.err.resize(std::min(result.err.size(), cap));
  }
  return result;
}
