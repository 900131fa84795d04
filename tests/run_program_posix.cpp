#include "run_program.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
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

// Between fork and exec: only async-signal-safe calls, and _exit on failure.
[[noreturn]] void StartChild(const RunOptions &options, int outFd, int errFd,
                             int inFd, char *const argv[]) {
  if (dup2(inFd, STDIN_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0) {
    _exit(127);
  }
  switch (options.out) {
  case Stdout::Captured:
    if (dup2(outFd, STDOUT_FILENO) < 0) {
      _exit(127);
    }
    break;
  case Stdout::Full: {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) {
      _exit(127);
    }
    close(full);
    break;
  }
  case Stdout::Closed:
    close(STDOUT_FILENO);
    break;
  }
  execv(argv[0], argv);
  _exit(127);
}

} // namespace

RunResult RunProgram(const RunOptions &options) {
  std::FILE *out = std::tmpfile();
  std::FILE *err = std::tmpfile();
  int stdinPipe[2] = {-1, -1};
  if (out == nullptr || err == nullptr || pipe(stdinPipe) != 0) {
    throw std::runtime_error("cannot set up the child's streams");
  }
  const int devNull = open("/dev/null", O_RDONLY);
  const int inFd = options.silentStdinPipe ? stdinPipe[0] : devNull;

  std::vector<std::string> words = {FELADAT36_EXE};
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char *> argv;
  for (std::string &word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    StartChild(options, fileno(out), fileno(err), inFd, argv.data());
  }
  // The write end of the pipe stays open here until the child is done, so
  // a read from it would block instead of seeing the end of input.
  close(stdinPipe[0]);
  close(devNull);

  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (child > 0) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      result.finished = true;
      break;
    }
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  close(stdinPipe[1]);

  if (result.finished) {
    result.exitCode =
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  std::fclose(out);
  std::fclose(err);
  return result;
}
