#include "run_program.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

std::string ReadAll(std::FILE *file) {
  std::rewind(file);
  std::string text;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    text.append(chunk, got);
  }
  return text;
}

// A scratch file that vanishes when closed and that no child inherits
// unless it is made one of the child's streams.
std::FILE *ScratchFile() {
  std::FILE *file = std::tmpfile();
  if (file == nullptr || fcntl(fileno(file), F_SETFD, FD_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("scratch file: ") +
                             std::strerror(errno));
  }
  return file;
}

// Says in the child's stderr what failed, then gives up with the status
// a shell gives a command it cannot run.
[[noreturn]] void Fail(const char *what) {
  const char *reason = std::strerror(errno);
  const char *parts[] = {what, ": ", reason, "\n"};
  for (const char *part : parts) {
    (void)!write(STDERR_FILENO, part, std::strlen(part));
  }
  _exit(127);
}

// Between fork and exec. Every descriptor the parent opened is close-on-exec,
// so the program gets its three streams and nothing else; dup2 clears the
// flag on those three.
[[noreturn]] void StartChild(const RunOptions &options, int outFd, int errFd,
                             int inFd, char *const argv[]) {
  if (dup2(errFd, STDERR_FILENO) < 0) {
    _exit(127);
  }
  if (dup2(inFd, STDIN_FILENO) < 0) {
    Fail("dup2 stdin");
  }
  switch (options.out) {
  case Stdout::Limited: {
    // Writes past the limit then fail with EFBIG instead of killing.
    const rlim_t limit = static_cast<rlim_t>(options.outLimit);
    const rlimit size = {limit, limit};
    if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
        setrlimit(RLIMIT_FSIZE, &size) != 0) {
      Fail("setrlimit");
    }
  }
    [[fallthrough]];
  case Stdout::Captured:
    if (dup2(outFd, STDOUT_FILENO) < 0) {
      Fail("dup2 stdout");
    }
    break;
  case Stdout::Full: {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) {
      Fail("/dev/full");
    }
    close(full);
    break;
  }
  case Stdout::Closed:
    close(STDOUT_FILENO);
    break;
  }
  execv(argv[0], argv);
  Fail(argv[0]);
}

enum class Pipe { Data, Empty, Ended };

Pipe ReadSome(int fd, std::string &text) {
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
    return Pipe::Data;
  }
  return got < 0 && errno == EAGAIN ? Pipe::Empty : Pipe::Ended;
}

} // namespace

RunResult RunProgram(const RunOptions &options) {
  std::FILE *out = ScratchFile();
  int errPipe[2] = {-1, -1};
  int stdinPipe[2] = {-1, -1};
  // The error stream is a pipe, so that a limit on file sizes given to the
  // child does not cut its message short too.
  if (pipe2(errPipe, O_CLOEXEC) != 0 || pipe2(stdinPipe, O_CLOEXEC) != 0 ||
      fcntl(errPipe[0], F_SETFL, O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int inFd = options.silentStdinPipe ? stdinPipe[0] : devNull;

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
    StartChild(options, fileno(out), errPipe[1], inFd, argv.data());
  }
  if (child < 0) {
    result.notStarted = std::string("fork: ") + std::strerror(errno);
  }
  // The write end of the stdin pipe stays open here until the child is
  // done, so a read from it would block instead of seeing the end of input.
  close(stdinPipe[0]);
  close(devNull);
  close(errPipe[1]);

  int status = 0;
  bool errOpen = true;
  while (child > 0) {
    // Reads the error stream as it comes, so that a long message cannot
    // block the child; waits 2 ms either way.
    pollfd errReady = {errPipe[0], POLLIN, 0};
    if (poll(&errReady, errOpen ? 1 : 0, 2) > 0 &&
        ReadSome(errPipe[0], result.err) == Pipe::Ended) {
      errOpen = false;
    }
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      result.finished = true;
      break;
    }
    if (done < 0 || std::chrono::steady_clock::now() - started > kDeadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  while (errOpen && ReadSome(errPipe[0], result.err) == Pipe::Data) {
  }
  close(errPipe[0]);
  close(stdinPipe[1]);

  if (result.finished) {
    result.exitCode =
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = ReadAll(out);
  std::fclose(out);
  return result;
}
