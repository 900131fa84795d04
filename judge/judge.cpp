// feladat36-judge: the teacher's check of learners' programs. It judges
// each program by the rules of the exercise alone, a verdict on each rule
// with its evidence, and names the learners' mistake that reproduces what
// a failing program printed. This program's own promises beyond the
// exercise (its write errors, its clock past 2038, the files it opens) are
// not rules here.
//
// It runs the learners' programs as the user who runs it: a program it
// judges can do whatever that user can, its files included. The limits
// below (no input, a time limit, a cap on output, a scratch folder as its
// working directory) keep a wrong program from stopping the check, not a
// hostile one from doing harm; judge code you do not trust as a user of
// its own.
#include "mistakes.h"
#include "report_rules.h"
#include "run_program.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---- What is judged ------------------------------------------------------

enum Rule {
  kBuilds,
  kTable,
  kListing,
  kFlushed,
  kWinner,
  kTie,
  kWinnerLine,
  kNothingElse,
  kRuleCount
};
// The names that the CSV file's columns carry too.
const char *const kRuleNames[kRuleCount] = {
    "builds", "table", "listing",     "flushed",
    "winner", "tie",   "winner line", "nothing else"};

enum class Verdict { NotJudged, Pass, Fail };

const char *VerdictName(Verdict verdict) {
  switch (verdict) {
  case Verdict::Pass:
    return "pass";
  case Verdict::Fail:
    return "fail";
  case Verdict::NotJudged:
    break;
  }
  return "not judged";
}

struct Judged {
  Verdict verdict = Verdict::NotJudged;
  std::string evidence; // for a verdict of not judged, the reason
};

Judged Pass(const std::string &evidence) { return {Verdict::Pass, evidence}; }
Judged Fail(const std::string &evidence) { return {Verdict::Fail, evidence}; }
Judged NotJudged(const std::string &why) { return {Verdict::NotJudged, why}; }

constexpr double kRunSeconds = 5;
// For the runs after one that had to be ended: it will be again, and what
// it prints comes at once.
constexpr double kRunAfterAHangSeconds = 1.5;
constexpr double kWineRunAfterAHangSeconds = 2;
constexpr long kOutputCap = 64 * 1024;
constexpr double kBuildSeconds = 120;
// How often a run is started at the real second chosen for it, should it
// seed from another.
constexpr int kAttempts = 3;
// The seconds ahead whose draws the generator of a .exe is asked for.
constexpr long kWineSecondsAhead = 300;

// ---- Stopping ------------------------------------------------------------

// Set by a signal that asks the check to stop, such as Ctrl-C's: the run
// or builds going on are ended, their programs with them, and the check
// cleans up after itself before it goes.
volatile std::sig_atomic_t g_stop = 0;

void AskToStop(int signal) { g_stop = signal; }

// Thrown to leave the check at once.
struct Stopped {};

void StopIfAsked() {
  if (g_stop != 0) {
    throw Stopped{};
  }
}

// ---- Small helpers -------------------------------------------------------

// TEXT as a C string literal, so that tabs and line ends show.
std::string Quote(const std::string &text, std::size_t longest = 160) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); i++) {
    if (i == longest) {
      quoted += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
    case '\t':
      quoted += "\\t";
      break;
    case '\r':
      quoted += "\\r";
      break;
    case '\n':
      quoted += "\\n";
      break;
    case '"':
      quoted += "\\\"";
      break;
    case '\\':
      quoted += "\\\\";
      break;
    default:
      if (c < 0x20 || c >= 0x7f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        quoted += hex;
      } else {
        quoted += static_cast<char>(c);
      }
    }
  }
  return quoted + "\"";
}

std::string Join(const std::vector<std::string> &parts,
                 const std::string &between) {
  std::string joined;
  for (const std::string &part : parts) {
    joined += (joined.empty() ? "" : between) + part;
  }
  return joined;
}

std::string Lower(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program NAME on PATH; empty when there is none.
std::string FindProgram(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat status;
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return "";
}

double Now() {
  return std::chrono::duration<double>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Sleeps until early in SECOND, clear of its edge, where a coarser clock
// could still show the second before.
void WaitUntilEarlyIn(std::time_t second) {
  const double until = static_cast<double>(second) + 0.005;
  while (Now() < until && g_stop == 0) {
    std::this_thread::sleep_for(
        std::chrono::duration<double>(std::min(until - Now(), 0.05)));
  }
  StopIfAsked();
}

std::string Seconds(const std::vector<std::time_t> &seconds) {
  std::vector<std::string> words;
  for (const std::time_t second : seconds) {
    words.push_back(std::to_string(second));
  }
  return (words.size() == 1 ? "second " : "seconds ") + Join(words, " or ");
}

std::string SignalName(int number) {
  const char *name = strsignal(number);
  return "signal " + std::to_string(number) +
         (name != nullptr ? std::string(" (") + name + ")" : std::string());
}

// ---- The generators of the C runtimes ------------------------------------

// What a program's rand() gives after srand(seed), as its own C runtime
// draws it.
class Generator {
public:
  virtual ~Generator() = default;
  virtual std::vector<int> DrawsFor(unsigned int seed) = 0;
  Table TableFor(std::time_t second) {
    return TableFromDraws(DrawsFor(static_cast<unsigned int>(second)));
  }
  DrawsOf AsDrawsOf() {
    return [this](unsigned int seed) { return DrawsFor(seed); };
  }
};

// The host's own C runtime, which Linux programs share.
class HostGenerator : public Generator {
public:
  std::vector<int> DrawsFor(unsigned int seed) override {
    auto found = cache_.find(seed);
    if (found == cache_.end()) {
      found = cache_.emplace(seed, Draws(seed, kDrawsWithDiagonal)).first;
    }
    return found->second;
  }

private:
  std::map<unsigned int, std::vector<int>> cache_;
};

// ---- Builds --------------------------------------------------------------

// Starts WORDS in FOLDER with no input and its output in LOG, in a process
// group of its own.
pid_t Spawn(const std::vector<std::string> &words, const std::string &folder,
            const std::string &log) {
  std::vector<std::string> copy = words;
  std::vector<char *> argv;
  for (std::string &word : copy) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0 ||
        chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    execvp(argv[0], argv.data());
    const std::string said =
        std::string(argv[0]) + ": " + std::strerror(errno) + "\n";
    (void)!write(STDERR_FILENO, said.data(), said.size());
    _exit(127);
  }
  if (child > 0) {
    setpgid(child, child);
  }
  return child;
}

// ---- Wine ----------------------------------------------------------------

// A Wine prefix, home and server of the check's own, in its build folder,
// whatever WINEPREFIX and HOME the caller's shell holds: the caller's own
// prefix, and the Wine programs running in it, are never touched.
class Wine {
public:
  explicit Wine(std::string scratch) : scratch_(std::move(scratch)) {}
  ~Wine() { Stop(); }
  Wine(const Wine &) = delete;
  Wine &operator=(const Wine &) = delete;

  // Makes the prefix on first use and starts the server; says why not.
  bool Start(std::string &why);
  void Stop();
  const std::string &Program() const { return wine_; }

private:
  std::string scratch_;
  std::string wine_;
  std::string wineserver_;
  pid_t server_ = -1;
  bool started_ = false;
  bool usable_ = false;
  std::string why_;
};

bool Wine::Start(std::string &why) {
  if (started_) {
    why = why_;
    return usable_;
  }
  started_ = true;
  wine_ = FindProgram("wine");
  wineserver_ = FindProgram("wineserver");
  if (wine_.empty() || wineserver_.empty()) {
    why = why_ = "Wine is missing";
    return false;
  }
  const std::string base = FELADAT36_JUDGE_WINE_FOLDER;
  const std::string prefix = base + "/prefix";
  const std::string home = base + "/home";
  const std::string runtime = base + "/runtime";
  std::error_code ignored;
  fs::create_directories(prefix, ignored);
  fs::create_directories(home, ignored);
  fs::create_directories(runtime, ignored);
  // Private, as the XDG rules want a runtime folder: else Wine's display
  // drivers print an error line.
  chmod(runtime.c_str(), 0700);
  // No prompts to install Mono or Gecko, no menus, desktop files or MIME
  // types written for the prefix's programs, and no debugger started on a
  // crash, which would print its dump into the program's output.
  const std::pair<const char *, std::string> settings[] = {
      {"WINEPREFIX", prefix},
      {"WINEDEBUG", "-all"},
      {"WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"},
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_DATA_HOME", home + "/.local/share"},
      {"XDG_CACHE_HOME", home + "/.cache"},
      {"XDG_STATE_HOME", home + "/.local/state"},
      {"XDG_RUNTIME_DIR", runtime},
  };
  for (const auto &setting : settings) {
    setenv(setting.first, setting.second.c_str(), 1);
  }
  // A server for this prefix alone that lives as long as the check, so
  // that a run ends as soon as its program does. Should another check be
  // using the prefix, this one ends at once and that one's server serves.
  server_ = Spawn({wineserver_, "--foreground", "--persistent=30"}, scratch_,
                  scratch_ + "/wineserver.log");
  if (!fs::exists(prefix + "/system.reg")) {
    std::cerr << "feladat36-judge: making the Wine prefix " << prefix
              << " (once; it takes a while)" << std::endl;
    RunOptions boot;
    boot.program = wine_;
    boot.args = {"wineboot"};
    boot.deadlineSeconds = 300;
    boot.stop = &g_stop;
    const RunResult booted = RunProgram(boot);
    StopIfAsked();
    if (!booted.finished || booted.exitCode != 0) {
      why = why_ = "Wine could not make its prefix: the wineboot run " +
                   Describe(booted);
      return false;
    }
  }
  usable_ = true;
  return true;
}

// Only while the server is the one this check started does it end it,
// and with it every Wine process of the prefix, such as Wine's own
// services: wineserver -k under this check's WINEPREFIX reaches that
// server alone.
void Wine::Stop() {
  if (server_ <= 0) {
    return;
  }
  int status = 0;
  if (waitpid(server_, &status, WNOHANG) == 0) {
    RunOptions kill;
    kill.program = wineserver_;
    kill.args = {"-k"};
    kill.deadlineSeconds = 10;
    RunProgram(kill);
    for (int i = 0; i < 500 && waitpid(server_, &status, WNOHANG) == 0; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(server_, &status, WNOHANG) == 0) {
      ::kill(server_, SIGKILL);
      waitpid(server_, &status, 0);
    }
  }
  server_ = -1;
}

// msvcrt's generator, which a .exe draws from under Wine: replayed by the
// platform's own rand, in a helper built with the same compiler.
class WineGenerator : public Generator {
public:
  WineGenerator(Wine &wine, std::string helper)
      : wine_(wine), helper_(std::move(helper)) {}

  // Asks the helper for the draws of seed 1, which a program that never
  // seeds draws from, and of COUNT seeds from FIRST.
  bool Load(std::time_t first, long count, std::string &why) {
    RunOptions options;
    options.program = wine_.Program();
    options.args = {helper_,
                    std::to_string(kDrawsWithDiagonal),
                    "1",
                    "1",
                    std::to_string(first),
                    std::to_string(count)};
    options.deadlineSeconds = 60;
    options.stop = &g_stop;
    const RunResult run = RunProgram(options);
    StopIfAsked();
    if (!run.finished || run.exitCode != 0) {
      why = "the generator's helper " + Describe(run);
      return false;
    }
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      unsigned long seed = 0;
      std::vector<int> draws;
      int draw = 0;
      if (!(words >> seed)) {
        continue;
      }
      while (words >> draw) {
        draws.push_back(draw);
      }
      if (draws.size() == static_cast<std::size_t>(kDrawsWithDiagonal)) {
        cache_[static_cast<unsigned int>(seed)] = draws;
      }
    }
    if (cache_.count(static_cast<unsigned int>(first)) == 0) {
      why = "the generator's helper printed no draws";
      return false;
    }
    return true;
  }

  std::vector<int> DrawsFor(unsigned int seed) override {
    auto found = cache_.find(seed);
    if (found == cache_.end()) {
      std::string why;
      if (!Load(static_cast<std::time_t>(seed), kWineSecondsAhead, why)) {
        throw std::runtime_error(why);
      }
      found = cache_.find(seed);
      if (found == cache_.end()) {
        throw std::runtime_error("the generator's helper skipped seed " +
                                 std::to_string(seed));
      }
    }
    return found->second;
  }

private:
  Wine &wine_;
  std::string helper_;
  std::map<unsigned int, std::vector<int>> cache_;
};

// ---- The programs to judge -----------------------------------------------

enum class Kind { Source, Linux, Windows };

struct Target {
  std::string path; // as given, or as found in a folder given
  std::string file; // the same, absolute
  Kind kind = Kind::Source;
  bool wine = false;   // runs under Wine
  std::string folder;  // the check's scratch folder for it
  std::string program; // what runs: absolute
  std::string source;  // the text of a source
  std::array<Judged, kRuleCount> rules;
  std::string mistake;
};

bool Failed(const Target &target) {
  for (const Judged &judged : target.rules) {
    if (judged.verdict == Verdict::Fail) {
      return true;
    }
  }
  return false;
}

// ---- One run of a program ------------------------------------------------

struct Run {
  std::string what; // which run, for the evidence
  RunResult result;
  std::vector<std::time_t> seconds;     // what its clock may have read
  std::vector<std::time_t> realSeconds; // what the real clock read
  bool faked = false;
  double deadline = 0;
  // Seen under strace, when it ran there.
  bool traced = false;
  long writes = 0;
  bool readStdin = false;
};

// What a run printed, read by the rules: its lines by LF, each with a CR
// before it left in, and what follows the last LF.
struct Reading {
  std::vector<std::string> lines;
  std::string rest;
  bool tableRead = false; // the numbers of seven lines, however laid out
  Table table;
  bool winnerRead = false; // a number on the line after them
  int winner = -1;
  std::string winnerLine;
};

// The numbers of a line, whatever stands between them.
std::vector<long> Numbers(const std::string &line) {
  std::vector<long> numbers;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] >= '0' && line[i] <= '9') {
      std::size_t end = i;
      while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
        end++;
      }
      const std::string digits =
          line.substr(i, std::min<std::size_t>(end - i, 9));
      numbers.push_back(std::strtol(digits.c_str(), nullptr, 10));
      i = end;
    } else {
      i++;
    }
  }
  return numbers;
}

Reading Read(const std::string &out) {
  Reading reading;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = out.find('\n', start);
    if (end == std::string::npos) {
      reading.rest = out.substr(start);
      break;
    }
    reading.lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> all = reading.lines;
  if (!reading.rest.empty()) {
    all.push_back(reading.rest);
  }
  if (all.size() >= static_cast<std::size_t>(kCompetitors)) {
    reading.table.assign(kCompetitors, std::vector<int>(kCompetitors, 0));
    reading.tableRead = true;
    for (int i = 0; i < kCompetitors && reading.tableRead; i++) {
      std::vector<long> numbers = Numbers(all[static_cast<std::size_t>(i)]);
      // A diagonal printed as a number is left out.
      if (numbers.size() == static_cast<std::size_t>(kCompetitors)) {
        numbers.erase(numbers.begin() + i);
      }
      if (numbers.size() != static_cast<std::size_t>(kCompetitors - 1)) {
        reading.tableRead = false;
        break;
      }
      std::size_t next = 0;
      for (int j = 0; j < kCompetitors; j++) {
        if (j != i) {
          reading
              .table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
              static_cast<int>(numbers[next++]);
        }
      }
    }
  }
  if (all.size() > static_cast<std::size_t>(kCompetitors)) {
    reading.winnerLine = all[kCompetitors];
    const std::vector<long> numbers = Numbers(reading.winnerLine);
    if (!numbers.empty()) {
      reading.winnerRead = true;
      reading.winner = static_cast<int>(numbers.back());
    }
  }
  return reading;
}

// The competitors that share the highest row sum, earliest first, for the
// evidence.
std::vector<int> TopHolders(const Table &table) {
  const std::vector<int> sums = RowSums(table);
  const int highest = *std::max_element(sums.begin(), sums.end());
  std::vector<int> holders;
  for (std::size_t i = 0; i < sums.size(); i++) {
    if (sums[i] == highest) {
      holders.push_back(static_cast<int>(i));
    }
  }
  return holders;
}

std::string Competitors(const std::vector<int> &holders) {
  std::vector<std::string> words;
  for (const int holder : holders) {
    words.push_back(std::to_string(holder));
  }
  if (words.size() > 1) {
    const std::string last = words.back();
    words.pop_back();
    return Join(words, ", ") + " and " + last;
  }
  return Join(words, "");
}

std::string SumsText(const Table &table) {
  std::vector<std::string> words;
  for (const int sum : RowSums(table)) {
    words.push_back(std::to_string(sum));
  }
  return Join(words, " ");
}

// ---- The checker ---------------------------------------------------------

struct Tools {
  std::string gxx;      // the README's g++
  std::string mingw;    // MinGW-w64's, for --windows and the helper
  std::string strace;   // optional: for the flushed rule and stdin
  std::string faketime; // optional: sets a Linux program's clock
  std::string env;      // starts the program with libfaketime preloaded
};

class Checker {
public:
  Checker(std::string scratch, Tools tools)
      : scratch_(std::move(scratch)), tools_(std::move(tools)),
        wine_(scratch_) {}

  void BuildAll(std::vector<Target> &targets, bool windows);
  void Judge(Target &target);

private:
  // The platform a target runs on.
  std::string LineEnd(const Target &target) const {
    return target.wine ? "\r\n" : "\n";
  }
  bool CanFake(const Target &target) const;
  Run Execute(const Target &target, const std::string &what, bool trace,
              std::time_t fakedSecond, double deadline);
  void JudgeRuns(Target &target, const std::vector<Run> &runs,
                 Generator &generator, const std::string &flushedWhy,
                 const std::string &tieWhy);
  std::string NameOutcome(const Target &target, const std::vector<Run> &runs);
  bool HelperReady(std::string &why);

  std::string scratch_;
  Tools tools_;
  Wine wine_;
  HostGenerator host_;
  std::string helper_; // the built helper, once built
  std::string helperWhy_;
  bool helperTried_ = false;
};

// ---- Building ------------------------------------------------------------

// The compiler's first error line, as the teacher should see it first.
std::string FirstError(const std::string &log) {
  std::istringstream lines(log);
  std::string line;
  std::string first;
  while (std::getline(lines, line)) {
    if (first.empty() && !line.empty()) {
      first = line;
    }
    if (line.find("error:") != std::string::npos ||
        line.find("undefined reference") != std::string::npos) {
      return line;
    }
  }
  return first.empty() ? "no output from the compiler" : first;
}

void Checker::BuildAll(std::vector<Target> &targets, bool windows) {
  struct Building {
    Target *target;
    pid_t pid;
    std::chrono::steady_clock::time_point started;
  };
  std::vector<Target *> waiting;
  for (Target &target : targets) {
    if (target.kind == Kind::Source) {
      waiting.push_back(&target);
    }
  }
  if (waiting.empty()) {
    return;
  }
  const std::vector<std::string> line =
      windows ? std::vector<std::string>{tools_.mingw,      "-std=c++11", "-O2",
                                         "-static",         "main.cpp",   "-o",
                                         "my-feladat36.exe"}
              : std::vector<std::string>{tools_.gxx, "-std=c++11", "-O2",
                                         "main.cpp", "-o",         "feladat36"};
  std::vector<std::string> shown = line;
  shown[0] = fs::path(line[0]).filename().string();
  const std::string command = Join(shown, " ");
  const std::size_t jobs = std::max(1u, std::thread::hardware_concurrency());
  std::cerr << "feladat36-judge: building " << waiting.size()
            << (waiting.size() == 1 ? " source" : " sources") << ", "
            << std::min(jobs, waiting.size()) << " at once" << std::endl;
  std::vector<Building> running;
  std::size_t next = 0;
  while (next < waiting.size() || !running.empty()) {
    while (running.size() < jobs && next < waiting.size()) {
      Target &target = *waiting[next++];
      std::ofstream(target.folder + "/main.cpp", std::ios::binary)
          << target.source;
      target.program = target.folder + "/" + line.back();
      const pid_t pid =
          Spawn(line, target.folder, target.folder + "/build.log");
      if (pid < 0) {
        target.rules[kBuilds] =
            Fail(std::string("could not start the compiler: ") +
                 std::strerror(errno));
        continue;
      }
      running.push_back({&target, pid, std::chrono::steady_clock::now()});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (g_stop != 0) {
      for (const Building &building : running) {
        kill(-building.pid, SIGKILL);
        int status = 0;
        waitpid(building.pid, &status, 0);
      }
      StopIfAsked();
    }
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const bool late = std::chrono::steady_clock::now() - it->started >
                        std::chrono::duration<double>(kBuildSeconds);
      if (late && waitpid(it->pid, &status, WNOHANG) == 0) {
        kill(-it->pid, SIGKILL);
        waitpid(it->pid, &status, 0);
        it->target->rules[kBuilds] =
            Fail("the build did not end within " +
                 std::to_string(static_cast<int>(kBuildSeconds)) + " s");
        it = running.erase(it);
        continue;
      }
      if (!late && waitpid(it->pid, &status, WNOHANG) == 0) {
        ++it;
        continue;
      }
      Target &target = *it->target;
      const std::string log = ReadFile(target.folder + "/build.log");
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
          fs::exists(target.program)) {
        target.rules[kBuilds] = Pass(command);
      } else {
        target.rules[kBuilds] = Fail(FirstError(log));
      }
      it = running.erase(it);
    }
  }
}

// ---- Running -------------------------------------------------------------

// The ELF header's class and machine of PATH; empty when it is no ELF file.
std::string ElfKind(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[20] = {};
  if (!in.read(reinterpret_cast<char *>(header), sizeof header) ||
      std::memcmp(header, "\177ELF", 4) != 0) {
    return "";
  }
  // The class, the byte order, then e_machine at 18 in that byte order.
  return std::string(reinterpret_cast<char *>(header) + 4, 2) +
         std::string(reinterpret_cast<char *>(header) + 18, 2);
}

// faketime reaches only a program of the host's own kind: it hangs a
// 32-bit one, and the clock of a program linked statically is left as it
// is, which the runs at faked seconds then find out.
bool Checker::CanFake(const Target &target) const {
  static const std::string host = ElfKind("/proc/self/exe");
  return !target.wine && !tools_.faketime.empty() && !tools_.env.empty() &&
         !host.empty() && ElfKind(target.program) == host;
}

// Preloaded, libfaketime keeps its clock in a semaphore and a shared
// memory object named by the process ID, which it removes as the process
// exits; a process killed at a deadline or by a crash leaves them in
// /dev/shm, where libfaketime's README says they are. A later faketime
// whose process gets that ID then stops at once, status 1. So those of the
// program PID are removed, if they were made since BEGAN, by that run: a
// leftover of another's, which the program ran on past, is left alone.
void RemoveFakedClockLeftovers(long pid, const timespec &began) {
  for (const char *name : {"faketime_shm_", "sem.faketime_sem_"}) {
    const std::string path =
        "/dev/shm/" + std::string(name) + std::to_string(pid);
    struct stat made;
    if (stat(path.c_str(), &made) == 0 &&
        (made.st_ctim.tv_sec > began.tv_sec ||
         (made.st_ctim.tv_sec == began.tv_sec &&
          made.st_ctim.tv_nsec >= began.tv_nsec))) {
      unlink(path.c_str());
    }
  }
}

Run Checker::Execute(const Target &target, const std::string &what, bool trace,
                     std::time_t fakedSecond, double deadline) {
  Run run;
  run.what = what;
  RunOptions options;
  options.silentStdinPipe = true;
  options.deadlineSeconds = deadline;
  options.outputCap = kOutputCap;
  const std::string folder = target.folder + "/run";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  options.workingDirectory = folder;
  std::vector<std::string> words = {target.program};
  if (target.wine) {
    words.insert(words.begin(), wine_.Program());
  } else if (fakedSecond >= 0) {
    // libfaketime preloaded as faketime -f preloads it, but without
    // faketime's own process, which would report a crash as status 1 and
    // stop at once over another's leftovers (above).
    words.insert(words.begin(),
                 {tools_.env, "LD_PRELOAD=/usr/$LIB/faketime/libfaketime.so.1",
                  "FAKETIME=" + FixedTime(fakedSecond)});
    run.faked = true;
  }
  const std::string log = target.folder + "/strace.log";
  if (trace) {
    words.insert(words.begin(),
                 {tools_.strace, "-f", "-qq", "-e",
                  "trace=execve,read,write,writev", "-o", log, "--"});
  }
  options.program = words.front();
  options.args.assign(words.begin() + 1, words.end());
  const std::time_t before = std::time(nullptr);
  // The coarse clock, which stamps files, so that one made later is never
  // stamped before it.
  timespec began = {};
  clock_gettime(CLOCK_REALTIME_COARSE, &began);
  options.stop = &g_stop;
  run.result = RunProgram(options);
  if (run.faked && run.result.pid > 0 &&
      !(run.result.finished && run.result.signal == 0)) {
    RemoveFakedClockLeftovers(run.result.pid, began);
  }
  StopIfAsked();
  const std::time_t after = std::time(nullptr);
  run.deadline = deadline;
  for (std::time_t second = before; second <= after; second++) {
    run.realSeconds.push_back(second);
  }
  run.seconds =
      run.faked ? std::vector<std::time_t>{fakedSecond} : run.realSeconds;
  if (trace) {
    std::istringstream calls(ReadFile(log));
    std::string call;
    bool first = true;
    // Each call is led by the PID that made it.
    static const std::regex started("^([0-9]+ +)?execve\\(.*\\) = 0$");
    static const std::regex written("^([0-9]+ +)?writev?\\(1, .*");
    static const std::regex readIn("^([0-9]+ +)?read\\(0, .*");
    while (std::getline(calls, call)) {
      if (first) {
        run.traced = std::regex_match(call, started);
        first = false;
      }
      if (std::regex_match(call, written)) {
        run.writes++;
      }
      if (std::regex_match(call, readIn)) {
        run.readStdin = true;
      }
    }
  }
  return run;
}

// ---- The rules, run by run -----------------------------------------------

// The line end of LINE, a line read up to its LF, is the platform's: the
// CR before the LF is taken off where the platform writes one.
bool TakeLineEnd(std::string &line, bool wine, std::string &fault) {
  const bool cr = !line.empty() && line.back() == '\r';
  if (wine && !cr) {
    fault = "ends in LF alone where the Windows console ends a line in CR LF";
    return false;
  }
  if (!wine && cr) {
    fault = "ends in CR LF where Linux ends a line in LF alone";
    return false;
  }
  if (cr) {
    line.pop_back();
  }
  return true;
}

Layout JudgeLayout(bool wine) {
  Layout layout;
  layout.lineEnd = wine ? "\r\n" : "\n";
  // A wrong number is the table's or the winner's fault.
  layout.highestCell = '9';
  layout.highestWinner = '9';
  return layout;
}

std::string Found(const std::string &line, std::size_t at) {
  return at < line.size() ? Quote(line.substr(at, 1)) : "the line's end";
}

Judged ListingOf(const Run &run, const Reading &reading, bool wine) {
  if (run.result.out.empty()) {
    return NotJudged("it printed nothing");
  }
  for (int i = 0; i < kCompetitors; i++) {
    const std::size_t at = static_cast<std::size_t>(i);
    const std::string where = "line " + std::to_string(i + 1);
    if (at >= reading.lines.size()) {
      if (at == reading.lines.size() && !reading.rest.empty()) {
        return Fail(where + " has no line end: printed " + Quote(reading.rest));
      }
      return Fail("the table has " + std::to_string(reading.lines.size()) +
                  " lines, not " + std::to_string(kCompetitors));
    }
    std::string line = reading.lines[at];
    std::string fault;
    if (!TakeLineEnd(line, wine, fault)) {
      return Fail(where + " " + fault + ": printed " +
                  Quote(reading.lines[at] + "\n"));
    }
    std::vector<int> cells;
    const LayoutFault found = CheckTableLine(line, i, JudgeLayout(wine), cells);
    if (!found) {
      continue;
    }
    std::string what;
    const std::string cell = "cell " + std::to_string(found.row) + "," +
                             std::to_string(found.column);
    // Where the check stopped: after the cells and tabs before it.
    std::size_t pos = 0;
    for (int j = 0; j < found.column; j++) {
      pos += j == i ? 1 : 2;
    }
    switch (found.kind) {
    case LayoutFault::Kind::BadCell:
      what = cell + " is not one digit: " + Found(line, pos);
      break;
    case LayoutFault::Kind::NoTab:
      if (found.column == i) {
        what = "the diagonal " + cell +
               " is not a blank followed by a tab: " + Found(line, pos);
      } else {
        what = "no tab after " + cell + ": " + Found(line, pos + 1);
      }
      break;
    case LayoutFault::Kind::ExtraText:
      what = "more after the last tab";
      break;
    default:
      what = "not a line of the table";
    }
    std::string evidence = where + ": " + what;
    if (reading.tableRead) {
      evidence += "; expected " + Quote(TableLine(reading.table[at], i)) +
                  ", printed " + Quote(line);
    } else {
      evidence += "; printed " + Quote(line);
    }
    return Fail(evidence);
  }
  return Pass(std::string("seven lines, every cell followed by a tab, ") +
              (wine ? "CR LF" : "LF") + " at each end");
}

Judged TableOf(const Run &run, const Reading &reading, Generator &generator) {
  if (run.result.out.empty()) {
    return NotJudged("it printed nothing");
  }
  if (!reading.tableRead) {
    return NotJudged("no table of seven lines of six numbers can be read "
                     "from what it printed");
  }
  for (const std::time_t second : run.seconds) {
    if (generator.TableFor(second) == reading.table) {
      return Pass("second " + std::to_string(second) +
                  (run.faked ? " (set by faketime)" : ""));
    }
  }
  const std::time_t second = run.seconds.front();
  const Table expected = generator.TableFor(second);
  for (int i = 0; i < kCompetitors; i++) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (expected[at] != reading.table[at]) {
      std::string printed =
          at < reading.lines.size() ? reading.lines[at] : reading.rest;
      if (!printed.empty() && printed.back() == '\r') {
        printed.pop_back();
      }
      return Fail("not the table drawn at " + Seconds(run.seconds) +
                  (run.faked ? " (set by faketime)" : "") + "; row " +
                  std::to_string(i) + " (line " + std::to_string(i + 1) +
                  "): expected " + Quote(TableLine(expected[at], i)) +
                  ", printed " + Quote(printed));
    }
  }
  return Fail("not the table drawn at " + Seconds(run.seconds));
}

std::string WinnerLineText(int winner) {
  return kWinnerText + std::to_string(winner);
}

Judged WinnerOf(const Run &run, const Reading &reading) {
  if (run.result.out.empty()) {
    return NotJudged("it printed nothing");
  }
  // What follows the table of an endless output is no winner line, but
  // more of what it repeats.
  if (run.result.capped) {
    return NotJudged("it printed without end");
  }
  if (!reading.tableRead) {
    return NotJudged("no table can be read from what it printed");
  }
  if (!reading.winnerRead) {
    return NotJudged("no winner can be read after the table");
  }
  // Any competitor with the highest row sum: which of a tie is the tie
  // rule's to judge.
  const std::vector<int> sums = RowSums(reading.table);
  const int right = Winner(reading.table);
  const bool held = reading.winner >= 0 && reading.winner < kCompetitors &&
                    sums[static_cast<std::size_t>(reading.winner)] ==
                        sums[static_cast<std::size_t>(right)];
  if (held) {
    return Pass(Seconds(run.seconds) + (run.faked ? " (set by faketime)" : "") +
                ": " + std::to_string(reading.winner) + " (row sums " +
                SumsText(reading.table) + ")");
  }
  std::string printed = reading.winnerLine;
  if (!printed.empty() && printed.back() == '\r') {
    printed.pop_back();
  }
  return Fail("the row sums are " + SumsText(reading.table) + " at " +
              Seconds(run.seconds) + (run.faked ? " (set by faketime)" : "") +
              ": expected " + Quote(WinnerLineText(right)) + ", printed " +
              Quote(printed));
}

// Judged only where the table printed ties at the top.
Judged TieOf(const Run &run, const Reading &reading) {
  if (run.result.capped || !reading.tableRead || !reading.winnerRead) {
    return NotJudged("");
  }
  if (!TiesAtTheTop(reading.table)) {
    return NotJudged("");
  }
  const int right = Winner(reading.table);
  const std::vector<int> holders = TopHolders(reading.table);
  const std::string when =
      Seconds(run.seconds) + (run.faked ? " (set by faketime)" : "");
  const std::string tie =
      "at " + when + " competitors " + Competitors(holders) +
      " share the highest row sum, " +
      std::to_string(RowSums(reading.table)[static_cast<std::size_t>(right)]);
  if (reading.winner == right) {
    return Pass(when + ": " + std::to_string(right) + " of " +
                Competitors(holders));
  }
  std::string printed = reading.winnerLine;
  if (!printed.empty() && printed.back() == '\r') {
    printed.pop_back();
  }
  return Fail(tie + ": expected " + Quote(WinnerLineText(right)) +
              ", printed " + Quote(printed));
}

Judged WinnerLineOf(const Run &run, const Reading &reading, bool wine) {
  if (run.result.out.empty()) {
    return NotJudged("it printed nothing");
  }
  if (reading.lines.size() < static_cast<std::size_t>(kCompetitors)) {
    return NotJudged("the table is cut short");
  }
  const int right = reading.tableRead
                        ? Winner(reading.table)
                        : (reading.winnerRead ? reading.winner : 0);
  const std::string expected =
      Quote(WinnerLineText(reading.winnerRead ? reading.winner : right) +
            (wine ? "\r\n" : "\n"));
  if (reading.lines.size() == static_cast<std::size_t>(kCompetitors)) {
    if (reading.rest.empty()) {
      return Fail("no winner line after the table: expected " + expected);
    }
    return Fail("the winner line has no line end: expected " + expected +
                ", printed " + Quote(reading.rest));
  }
  std::string line = reading.lines[kCompetitors];
  std::string fault;
  if (!TakeLineEnd(line, wine, fault)) {
    return Fail("the winner line " + fault + ": expected " + expected +
                ", printed " + Quote(reading.lines[kCompetitors] + "\n"));
  }
  int winner = -1;
  if (CheckWinnerLine(line, JudgeLayout(wine), winner)) {
    return Fail("expected " + expected + ", printed " +
                Quote(reading.lines[kCompetitors] + "\n"));
  }
  return Pass(Quote(line + (wine ? "\r\n" : "\n")));
}

Judged NothingElseOf(const Run &run, const Reading &reading) {
  const RunResult &result = run.result;
  if (!result.notStarted.empty()) {
    return Fail("it could not be started: " + result.notStarted);
  }
  if (!result.waitFailed.empty()) {
    return Fail("its end could not be learnt: " + result.waitFailed);
  }
  if (result.capped) {
    return Fail("it printed more than " + std::to_string(kOutputCap / 1024) +
                " KiB, and was ended");
  }
  if (!result.finished) {
    std::ostringstream limit;
    limit << run.deadline;
    return Fail("it was still running after " + limit.str() +
                " s, and was ended" +
                (run.readStdin ? ": it waits for standard input" : ""));
  }
  if (result.signal != 0) {
    return Fail("it crashed: ended by " + SignalName(result.signal));
  }
  const std::size_t unhandled = result.err.find("wine: Unhandled");
  if (unhandled != std::string::npos) {
    return Fail("it crashed: " +
                result.err.substr(unhandled, result.err.find('\n', unhandled) -
                                                 unhandled));
  }
  if (run.readStdin) {
    return Fail("it read standard input");
  }
  if (result.exitCode != 0) {
    return Fail("exit status " + std::to_string(result.exitCode) + ", not 0");
  }
  if (!result.err.empty()) {
    return Fail("it printed on stderr: " + Quote(result.err));
  }
  const std::size_t report = kCompetitors + 1;
  if (reading.lines.size() > report ||
      (reading.lines.size() == report && !reading.rest.empty())) {
    const std::string after = reading.lines.size() > report
                                  ? reading.lines[report] + "\n"
                                  : reading.rest;
    return Fail("more after the winner line: " + Quote(after));
  }
  return Pass("exit status 0, nothing on stderr or after the report, "
              "nothing read");
}

// ---- The rules over every run --------------------------------------------

// Fails when a run fails it, passes when one passes and none fails: LEAD
// and then what each run that passed showed.
Judged Over(const std::vector<Run> &runs, const std::vector<Judged> &each,
            const std::string &lead = "") {
  std::vector<std::string> passed;
  std::string notJudged;
  for (std::size_t i = 0; i < each.size(); i++) {
    if (each[i].verdict == Verdict::Fail) {
      return Fail((runs.size() > 1 ? "in the " + runs[i].what + ": " : "") +
                  each[i].evidence);
    }
    if (each[i].verdict == Verdict::Pass) {
      passed.push_back(each[i].evidence);
    } else if (notJudged.empty()) {
      notJudged = each[i].evidence;
    }
  }
  if (!passed.empty()) {
    // The same words from several runs are said once.
    std::vector<std::string> once;
    for (const std::string &evidence : passed) {
      if (std::find(once.begin(), once.end(), evidence) == once.end()) {
        once.push_back(evidence);
      }
    }
    return Pass(lead + Join(once, "; "));
  }
  return NotJudged(notJudged);
}

// What the learner's program may be waiting for: a key, from its source.
bool WaitsForAKeyInSource(const std::string &source) {
  static const std::regex key(
      "system\\s*\\(\\s*\"pause\"|cin\\s*\\.\\s*(get|ignore)\\s*\\(|"
      "\\bgetchar\\s*\\(|\\b_?getch\\s*\\(|\\b_?getche\\s*\\(");
  return std::regex_search(source, key);
}

std::string Checker::NameOutcome(const Target &target,
                                 const std::vector<Run> &runs) {
  bool crashed = false;
  bool capped = false;
  bool hung = false;
  bool key = false;
  for (const Run &run : runs) {
    const RunResult &result = run.result;
    crashed = crashed || (result.finished && result.signal != 0) ||
              result.err.find("wine: Unhandled") != std::string::npos;
    capped = capped || result.capped;
    const bool ended =
        !result.finished && !result.capped && result.notStarted.empty();
    hung = hung || ended;
    key = key || run.readStdin ||
          result.err.find("pause: not found") != std::string::npos ||
          result.out.find("Press any key") != std::string::npos ||
          (ended && WaitsForAKeyInSource(target.source));
  }
  if (crashed) {
    return "crashes";
  }
  if (capped) {
    return "prints without end";
  }
  if (key) {
    return "waits for a key";
  }
  if (hung) {
    return "hangs";
  }
  return "";
}

void Checker::JudgeRuns(Target &target, const std::vector<Run> &runs,
                        Generator &generator, const std::string &flushedWhy,
                        const std::string &tieWhy) {
  std::vector<Reading> readings;
  for (const Run &run : runs) {
    readings.push_back(Read(run.result.out));
  }
  std::vector<Judged> table, listing, winner, tie, winnerLine, nothingElse;
  for (std::size_t i = 0; i < runs.size(); i++) {
    table.push_back(TableOf(runs[i], readings[i], generator));
    listing.push_back(ListingOf(runs[i], readings[i], target.wine));
    winner.push_back(WinnerOf(runs[i], readings[i]));
    tie.push_back(TieOf(runs[i], readings[i]));
    winnerLine.push_back(WinnerLineOf(runs[i], readings[i], target.wine));
    nothingElse.push_back(NothingElseOf(runs[i], readings[i]));
  }
  target.rules[kTable] = Over(runs, table, "the table drawn at ");
  target.rules[kListing] = Over(runs, listing);
  target.rules[kWinner] = Over(runs, winner, "the highest row sum at ");
  target.rules[kWinnerLine] = Over(runs, winnerLine);
  target.rules[kNothingElse] = Over(runs, nothingElse);
  if (target.rules[kWinner].verdict == Verdict::Fail) {
    target.rules[kTie] = NotJudged("the winner is not one with the highest "
                                   "row sum, so a tie cannot be told");
  } else {
    target.rules[kTie] = Over(runs, tie, "the earliest of a tie at ");
    if (target.rules[kTie].verdict == Verdict::NotJudged) {
      target.rules[kTie] =
          NotJudged(target.rules[kWinner].verdict == Verdict::NotJudged
                        ? target.rules[kWinner].evidence
                        : "no run printed a table that ties at the top" +
                              (tieWhy.empty() ? std::string() : ": " + tieWhy));
    }
  }

  const Run &first = runs.front();
  if (target.wine) {
    target.rules[kFlushed] =
        NotJudged("under Wine the check cannot see the program's writes");
  } else if (!first.traced) {
    target.rules[kFlushed] = NotJudged(flushedWhy);
  } else if (first.result.out.empty()) {
    target.rules[kFlushed] = NotJudged("it printed nothing");
  } else if (first.result.capped) {
    target.rules[kFlushed] = NotJudged("it printed without end");
  } else {
    const long lines = static_cast<long>(
        std::count(first.result.out.begin(), first.result.out.end(), '\n'));
    const std::string counted =
        std::to_string(lines) + (lines == 1 ? " line" : " lines") + " in " +
        std::to_string(first.writes) +
        (first.writes == 1 ? " write call" : " write calls") +
        " to standard output";
    target.rules[kFlushed] =
        first.writes == lines
            ? Pass(counted)
            : Fail(counted + ", not one per line: " +
                   (first.writes < lines ? "the lines wait in a buffer"
                                         : "lines are written in pieces"));
  }

  target.mistake = NameOutcome(target, runs);
  if (target.mistake.empty() && Failed(target)) {
    std::vector<PrintedRun> printed;
    for (const Run &run : runs) {
      if (!run.result.out.empty()) {
        printed.push_back({run.result.out, run.seconds});
      }
    }
    target.mistake =
        NameMistake(printed, generator.AsDrawsOf(), LineEnd(target));
  }
}

bool Checker::HelperReady(std::string &why) {
  if (helperTried_) {
    why = helperWhy_;
    return !helper_.empty();
  }
  helperTried_ = true;
  if (tools_.mingw.empty()) {
    why = helperWhy_ = "MinGW-w64's g++ is missing";
    return false;
  }
  const std::string folder = scratch_ + "/draws";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const std::string exe = folder + "/draws.exe";
  RunOptions build;
  build.program = tools_.mingw;
  build.args = {"-O2", "-static", FELADAT36_JUDGE_DRAWS_SOURCE, "-o", exe};
  build.deadlineSeconds = kBuildSeconds;
  build.stop = &g_stop;
  const RunResult built = RunProgram(build);
  StopIfAsked();
  if (!built.finished || built.exitCode != 0) {
    why = helperWhy_ = "the generator's helper did not build: " +
                       FirstError(built.err + built.out);
    return false;
  }
  helper_ = exe;
  return true;
}

// At SEED, MODEL's table ties at the top, for the tie rule; or, without
// TIE, has one highest row sum that every wrong way to pick the winner
// misses: from 1, by the column sums, by rows with the diagonal drawn in
// them, each a winner of its own. A run there tells those apart from the
// right one and from each other, and the winner rule fails them all,
// whatever the second of the ordinary run: where the column sums' winner
// is the one after the right one, from 1 explains it too.
bool Telling(const Learner &model, unsigned int seed, const DrawsOf &draws,
             bool tie) {
  const Table shown = Printed(model, seed, draws);
  if (tie || TiesAtTheTop(shown)) {
    return tie && TiesAtTheTop(shown);
  }
  const Table filled = Filled(model.fill, seed, draws);
  std::vector<Pick> wrong = {Pick::FromOne, Pick::ColumnSums};
  if (model.fill == Fill::DiagonalDrawn) {
    wrong.push_back(Pick::WithDiagonal);
  }
  std::vector<int> picked = {Winner(shown)};
  for (const Pick pick : wrong) {
    const int winner = PickedWinner(pick, filled);
    if (std::find(picked.begin(), picked.end(), winner) != picked.end()) {
      return false;
    }
    picked.push_back(winner);
  }
  return true;
}

// RUN printed MODEL's table at a second where it tells the picks apart.
bool Tells(const Run &run, const Learner &model, const DrawsOf &draws,
           bool tie) {
  const Reading read = Read(run.result.out);
  if (!read.tableRead) {
    return false;
  }
  for (const std::time_t second : run.seconds) {
    const unsigned int seed = static_cast<unsigned int>(second);
    if (Printed(model, seed, draws) == read.table &&
        Telling(model, seed, draws, tie)) {
      return true;
    }
  }
  return false;
}

void Checker::Judge(Target &target) {
  if (target.kind == Kind::Source &&
      target.rules[kBuilds].verdict == Verdict::Fail) {
    for (int rule = kTable; rule < kRuleCount; rule++) {
      target.rules[static_cast<std::size_t>(rule)] =
          NotJudged("it does not build");
    }
    target.mistake = "does not build";
    return;
  }
  if (target.kind != Kind::Source) {
    target.rules[kBuilds] = NotJudged("given built");
  }

  std::unique_ptr<WineGenerator> wineGenerator;
  Generator *generator = &host_;
  if (target.wine) {
    std::string why;
    if (!wine_.Start(why) || !HelperReady(why)) {
      for (int rule = kTable; rule < kRuleCount; rule++) {
        target.rules[static_cast<std::size_t>(rule)] = NotJudged(why);
      }
      return;
    }
    wineGenerator = std::make_unique<WineGenerator>(wine_, helper_);
    if (!wineGenerator->Load(std::time(nullptr) - 5, kWineSecondsAhead + 5,
                             why)) {
      for (int rule = kTable; rule < kRuleCount; rule++) {
        target.rules[static_cast<std::size_t>(rule)] = NotJudged(why);
      }
      return;
    }
    generator = wineGenerator.get();
  }
  const DrawsOf draws = generator->AsDrawsOf();

  // The ordinary run, at the real second, under strace where it can be.
  std::string flushedWhy;
  const bool trace = !target.wine && !tools_.strace.empty();
  if (!target.wine && tools_.strace.empty()) {
    flushedWhy = "strace is missing";
  }
  std::vector<Run> runs;
  runs.push_back(Execute(target, "ordinary run", trace, -1, kRunSeconds));
  if (trace && !runs[0].traced) {
    flushedWhy =
        "strace could not trace it" + (runs[0].result.err.empty()
                                           ? std::string()
                                           : ": " + Quote(runs[0].result.err));
    runs[0] = Execute(target, "ordinary run", false, -1, kRunSeconds);
  }
  // A copy: the runs that follow are added to RUNS.
  const Run first = runs[0];
  const Reading reading = Read(first.result.out);

  // Which table the program draws, so that the seconds to run it at can
  // be chosen: one whose winner tells every wrong way to pick it from the
  // right one, and one that ties at the top.
  const Learner *model = nullptr;
  if (reading.tableRead) {
    for (const Learner &learner : Learners()) {
      for (const std::time_t second : first.seconds) {
        if (Printed(learner, static_cast<unsigned int>(second), draws) ==
            reading.table) {
          model = &learner;
          break;
        }
      }
      if (model != nullptr) {
        break;
      }
    }
  }
  std::string tieWhy;
  const bool printedSomething = !first.result.out.empty() &&
                                !first.result.capped &&
                                first.result.notStarted.empty();
  if (printedSomething && model == nullptr) {
    tieWhy = "its table is not one the check can foresee, so no second "
             "could be chosen for a tie";
  }
  if (printedSomething && model != nullptr && model->fill == Fill::Unseeded) {
    tieWhy = "its table is the same at every second";
  }
  if (printedSomething && model != nullptr && model->fill != Fill::Unseeded) {
    const double deadline = first.result.finished ? kRunSeconds
                            : target.wine         ? kWineRunAfterAHangSeconds
                                                  : kRunAfterAHangSeconds;
    bool faked = CanFake(target);
    for (const bool tie : {false, true}) {
      // A run so far may already be the one needed.
      bool have = false;
      for (const Run &run : runs) {
        have = have || Tells(run, *model, draws, tie);
      }
      const std::string what =
          tie ? "run at a second whose table ties at the top"
              : "run at a second with one highest row sum";
      std::time_t from = std::time(nullptr) + 1;
      int attempts = 0;
      while (!have && attempts < kAttempts) {
        const long ahead = faked ? 100000 : kWineSecondsAhead;
        std::time_t second = -1;
        for (std::time_t s = from; s - from <= ahead && second < 0; s++) {
          if (Telling(*model, static_cast<unsigned int>(s), draws, tie) &&
              (!faked || !FixedTime(s).empty())) {
            second = s;
          }
        }
        if (second < 0) {
          if (tie) {
            tieWhy = "no second ahead draws a table that ties at the top";
          }
          break;
        }
        if (!faked) {
          WaitUntilEarlyIn(second);
        }
        Run run = Execute(target, what, false, faked ? second : -1, deadline);
        if (faked) {
          const Reading read = Read(run.result.out);
          bool realSecond = false;
          for (const std::time_t s : run.realSeconds) {
            realSecond =
                realSecond ||
                (read.tableRead && Printed(*model, static_cast<unsigned int>(s),
                                           draws) == read.table);
          }
          const bool reached =
              read.tableRead &&
              Printed(*model, static_cast<unsigned int>(second), draws) ==
                  read.table;
          // libfaketime did not reach its clock, or broke a run that ends
          // well without it: the real seconds then.
          if (!reached &&
              (realSecond || (first.result.finished && !run.result.finished))) {
            faked = false;
            from = std::time(nullptr) + 1;
            continue;
          }
          runs.push_back(run);
          break;
        }
        attempts++;
        runs.push_back(run);
        have = Tells(run, *model, draws, tie);
        if (!run.result.finished) {
          break;
        }
        from = std::max(second, std::time(nullptr)) + 1;
      }
    }
  }
  JudgeRuns(target, runs, *generator, flushedWhy, tieWhy);
}

// ---- Output --------------------------------------------------------------

void PrintTarget(const Target &target) {
  std::cout << target.path << ": " << (Failed(target) ? "FAIL" : "pass")
            << "\n";
  for (int rule = 0; rule < kRuleCount; rule++) {
    const Judged &judged = target.rules[static_cast<std::size_t>(rule)];
    std::string name = kRuleNames[rule];
    std::string verdict = VerdictName(judged.verdict);
    name.resize(14, ' ');
    verdict.resize(12, ' ');
    std::cout << "  " << name << verdict << judged.evidence << "\n";
  }
  if (!target.mistake.empty()) {
    std::cout << "  mistake       " << target.mistake << "\n";
  }
  std::cout << std::endl;
}

void PrintSummary(const std::vector<Target> &targets) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header = {"path"};
  header.insert(header.end(), std::begin(kRuleNames), std::end(kRuleNames));
  header.push_back("mistake");
  rows.push_back(header);
  for (const Target &target : targets) {
    std::vector<std::string> row = {target.path};
    for (const Judged &judged : target.rules) {
      row.push_back(VerdictName(judged.verdict));
    }
    row.push_back(target.mistake);
    rows.push_back(row);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto &row : rows) {
    for (std::size_t i = 0; i < row.size(); i++) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  for (const auto &row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); i++) {
      std::string cell = row[i];
      if (i + 1 < row.size()) {
        cell.resize(widths[i] + 2, ' ');
      }
      line += cell;
    }
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    std::cout << line << "\n";
  }
  std::cout.flush();
}

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or
// a line break, each quote doubled.
std::string CsvField(const std::string &field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    return field;
  }
  std::string quoted = "\"";
  for (const char c : field) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

bool WriteCsv(const std::string &file, const std::vector<Target> &targets) {
  std::ofstream out(file, std::ios::binary);
  std::vector<std::string> header = {"path"};
  header.insert(header.end(), std::begin(kRuleNames), std::end(kRuleNames));
  header.push_back("mistake");
  std::vector<std::string> fields;
  for (const std::string &name : header) {
    fields.push_back(CsvField(name));
  }
  out << Join(fields, ",") << "\r\n";
  for (const Target &target : targets) {
    fields = {CsvField(target.path)};
    for (const Judged &judged : target.rules) {
      fields.push_back(VerdictName(judged.verdict));
    }
    fields.push_back(CsvField(target.mistake));
    out << Join(fields, ",") << "\r\n";
  }
  out.close();
  return static_cast<bool>(out);
}

// ---- The command line ----------------------------------------------------

const char kUsage[] = "usage: feladat36-judge [--windows] [--csv FILE] PATH...";

void Help() {
  std::cout << kUsage << R"(
Judges learners' programs of the exercise by its rules alone: for each
program a table of the rules, each with its verdict (pass, fail or not
judged) and the evidence, and the learners' mistake that reproduces what a
failing program printed; for several programs a summary, a row each.

PATH is a learner's source (.cpp), built in a scratch folder by the
README's line, g++ -std=c++11 -O2 main.cpp -o feladat36; a program already
built: a Linux executable, or a .exe, run under Wine; or a folder, whose
.cpp, .exe and executable files are judged in the order of their names
(not those in its subfolders). The files given are only read.

  --windows   build the sources by the Windows line instead, with
              MinGW-w64's g++ (i686-w64-mingw32-g++-posix -std=c++11 -O2
              -static main.cpp -o my-feladat36.exe), and run them under Wine
  --csv FILE  write the verdicts to FILE too, as CSV: the path, a column
              per rule and the mistake, a row per program
  --help      show this and exit

The rules: builds, table, listing, flushed, winner, tie, winner line,
nothing else. The tie rule is judged at a second whose table ties at the
top: set by faketime for a Linux program where it can be, else the next
such real second. Judging a .exe needs Wine and MinGW-w64's g++, which
CONTRIBUTING.md's Windows lines install; the flushed rule needs strace.

Exit status: 0 when no program fails a rule that was judged, 1 when one
does, 2 for a usage error (no such path, nothing to check, an unknown
option).

Each program runs with no input, for at most 5 s, printing at most 64 KiB,
in a scratch folder of its own. It runs as the user who runs this check
and can do whatever that user can, to that user's files too: judge code
you do not trust as a user of its own.
)";
}

int Usage(const std::string &why) {
  std::cerr << "feladat36-judge: " << why << "\n" << kUsage << "\n";
  return 2;
}

// The kind of a file given or found, by its name and mode; false for one
// that is none of them.
bool KindOf(const fs::path &path, Kind &kind) {
  const std::string name = Lower(path.filename().string());
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return false;
  }
  if (EndsWith(name, ".cpp")) {
    kind = Kind::Source;
    return true;
  }
  if (EndsWith(name, ".exe")) {
    kind = Kind::Windows;
    return true;
  }
  if (access(path.c_str(), X_OK) == 0) {
    kind = Kind::Linux;
    return true;
  }
  return false;
}

} // namespace

int main(int argc, char **argv) {
  std::string csv;
  bool windows = false;
  std::vector<std::string> paths;
  bool options = true;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      Help();
      return 0;
    } else if (options && arg == "--windows") {
      windows = true;
    } else if (options && arg == "--csv") {
      if (i + 1 >= argc) {
        return Usage("--csv needs a FILE");
      }
      csv = argv[++i];
    } else if (options && arg.rfind("--csv=", 0) == 0) {
      csv = arg.substr(6);
      if (csv.empty()) {
        return Usage("--csv needs a FILE");
      }
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) {
    return Usage("nothing to check: name a source, a program or a folder");
  }

  std::vector<Target> targets;
  for (const std::string &given : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(given, error);
    if (error || !fs::exists(status)) {
      return Usage("no such path: " + given);
    }
    if (fs::is_directory(status)) {
      std::vector<fs::path> found;
      for (const fs::directory_entry &entry :
           fs::directory_iterator(given, error)) {
        Kind kind;
        if (KindOf(entry.path(), kind)) {
          found.push_back(entry.path().filename());
        }
      }
      if (error) {
        return Usage("cannot read the folder " + given + ": " +
                     error.message());
      }
      if (found.empty()) {
        return Usage("nothing to check in " + given +
                     ": no .cpp, .exe or executable file in it");
      }
      std::sort(found.begin(), found.end());
      for (const fs::path &name : found) {
        Target target;
        target.path =
            (EndsWith(given, "/") ? given : given + "/") + name.string();
        KindOf(target.path, target.kind);
        targets.push_back(target);
      }
    } else {
      Target target;
      target.path = given;
      if (!KindOf(given, target.kind)) {
        return Usage(given + ": not a .cpp source, a .exe or an executable "
                             "program");
      }
      targets.push_back(target);
    }
  }

  Tools tools;
  tools.gxx = FindProgram("g++");
  tools.mingw = FindProgram("i686-w64-mingw32-g++-posix");
  tools.strace = FindProgram("strace");
  tools.faketime = FindProgram("faketime");
  tools.env = FindProgram("env");
  bool needsWine = false;
  bool needsGxx = false;
  for (Target &target : targets) {
    target.wine = target.kind == Kind::Windows ||
                  (target.kind == Kind::Source && windows);
    needsWine = needsWine || target.wine;
    needsGxx = needsGxx || (target.kind == Kind::Source && !windows);
  }
  if (needsGxx && tools.gxx.empty()) {
    return Usage("building a source needs g++: sudo apt-get install -y g++");
  }
  if (needsWine && (tools.mingw.empty() || FindProgram("wine").empty())) {
    return Usage("judging under Wine needs Wine and MinGW-w64's g++: see "
                 "CONTRIBUTING.md's Windows lines");
  }

  const char *tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
      "/feladat36-judge.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "feladat36-judge: cannot make a scratch folder " << pattern
              << ": " << std::strerror(errno) << std::endl;
    return 2;
  }
  const std::string scratch = pattern;
  // No SA_RESTART: a wait in progress returns, and the run sees the stop.
  struct sigaction stop = {};
  stop.sa_handler = AskToStop;
  sigemptyset(&stop.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &stop, nullptr);
  }
  int status = 0;
  try {
    Checker checker(scratch, tools);
    for (std::size_t i = 0; i < targets.size(); i++) {
      Target &target = targets[i];
      target.folder = scratch + "/" + std::to_string(i + 1);
      fs::create_directories(target.folder);
      target.file = fs::absolute(target.path).string();
      if (target.kind == Kind::Source) {
        target.source = ReadFile(target.file);
      } else {
        target.program = target.file;
      }
    }
    checker.BuildAll(targets, windows);
    for (Target &target : targets) {
      try {
        checker.Judge(target);
      } catch (const std::exception &e) {
        for (int rule = kTable; rule < kRuleCount; rule++) {
          if (target.rules[static_cast<std::size_t>(rule)].verdict ==
              Verdict::NotJudged) {
            target.rules[static_cast<std::size_t>(rule)] = NotJudged(
                std::string("the check could not run it: ") + e.what());
          }
        }
      }
      PrintTarget(target);
      if (Failed(target)) {
        status = 1;
      }
    }
  } catch (const Stopped &) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    const int signal = g_stop;
    std::cerr << "feladat36-judge: stopped by " << SignalName(signal)
              << std::endl;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  if (targets.size() > 1) {
    PrintSummary(targets);
  }
  if (!csv.empty() && !WriteCsv(csv, targets)) {
    std::cerr << "feladat36-judge: cannot write " << csv << ": "
              << std::strerror(errno) << std::endl;
    status = 2;
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return status;
}
