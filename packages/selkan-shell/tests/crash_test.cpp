/*
 * Tests crash capture end to end: each probe mode runs in a forked child, and the test reads the
 * log lines that run appended and parses the minidump they name, checking its architecture,
 * thread, stack copy, modules and exception record. The Crash fixture locks the source root so
 * runs never interleave, notes the log size at start so crash_lines sees only new lines, and
 * deletes every dump those lines name at teardown. Other tests call install, panic and
 * write_minidump in this process to cover crash-folder creation, unwritable folders and files,
 * stack copying, and two dumps falling in the same second.
 */
#include "crash.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "crash_probe.h"
#include "log.h"
#include "minidump_reader.h"
#include "panic.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;
using testing::Dump;
using testing::read_dump;

// Gives zero when the file is missing or unreadable, so a log that does not exist yet counts as
// empty and reading later starts from its first byte.
std::uintmax_t size_of(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// These tests share the source root's log and `crashes` folder with every other run on this
// machine. A lock on the root folder keeps two runs of them apart; each reads only the log lines
// that appeared since it started and removes the dumps it made.
class Crash : public ::testing::Test {
 protected:
  // The exclusive flock blocks until any other run closes its descriptor, so the lock is held from
  // here until the close in TearDown.
  void SetUp() override {
    root_fd_ = ::open(root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root_fd_, 0);
    ASSERT_EQ(::flock(root_fd_, LOCK_EX), 0);
    // Taken only after the lock is held, so lines written by a run that held the lock earlier fall
    // before this offset and are never read.
    log_start_ = size_of(log_path());
  }

  void TearDown() override {
    // Dumps are found again by parsing the log, and they are deleted while the lock is still held.
    for (const auto& dump : dumps_made()) fs::remove(dump);
    ::close(root_fd_);
  }

  // The crash lines logged since the test started, without their time stamps. Start-up lines
  // ("crash hooks installed") are left out: any browser started meanwhile writes those too.
  std::vector<std::string> crash_lines() const {
    std::ifstream in(log_path(), std::ios::binary);
    // Seeks to the byte offset recorded in SetUp, so only lines appended since then are read.
    in.seekg(static_cast<std::streamoff>(log_start_));
    std::vector<std::string> lines;
    // The whole line must match: a bracketed number, one space, then a crash opening; group 1
    // drops the stamp, so "[1234] minidump /r/crashes/selkan-7.dmp" yields "minidump
    // /r/crashes/selkan-7.dmp".
    const std::regex crash(R"(\[[0-9]+\] ((PANIC at |unhandled exception|minidump).*))");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_match(line, m, crash)) lines.push_back(m[1]);
    }
    return lines;
  }

  std::vector<fs::path> dumps_made() const {
    std::vector<fs::path> dumps;
    for (const auto& line : crash_lines()) {
      // "minidump " is 9 characters, so substr(9) keeps the path; requiring the "/" skips
      // "minidump: could not create file" and "minidump FAILED path=..." lines, which name no dump
      // that exists.
      if (line.starts_with("minidump /")) dumps.emplace_back(line.substr(9));
    }
    return dumps;
  }

  std::optional<Dump> only_dump() const {
    const auto dumps = dumps_made();
    // Anything but exactly one dump is recorded as a non-fatal failure and yields nullopt, so
    // callers stop at their own ASSERT_TRUE.
    if (dumps.size() != 1) {
      ADD_FAILURE() << dumps.size() << " dumps logged";
      return std::nullopt;
    }
    std::string error;
    auto dump = read_dump(dumps[0], error);
    EXPECT_TRUE(dump) << dumps[0] << ": " << error;
    if (dump) {
      // The end of the last stream must equal the file size, so a dump with trailing bytes fails
      // here.
      EXPECT_EQ(dump->extent, size_of(dumps[0])) << "bytes beyond the last stream";
    }
    return dump;
  }

 private:
  int root_fd_ = -1;
  std::uintmax_t log_start_ = 0;
};

// "minidump {path}" with the dump's name as built: crashes/selkan-{secs}.dmp under the root,
// "../.." included.
bool names_a_dump(const std::string& line) {
  const std::string prefix = "minidump " + (root() / "crashes").string() + "/selkan-";
  // After the prefix only a positive decimal without leading zeros and ".dmp" may follow.
  return line.starts_with(prefix) &&
         std::regex_match(line.substr(prefix.size()), std::regex(R"([1-9][0-9]*\.dmp)"));
}

// True only if the stack pointer falls inside the thread's stack range and the memory list holds
// an entry with that same start and the same bytes.
bool stack_holds_sp(const Dump& dump) {
  return dump.stack.holds(dump.rsp) &&
         std::any_of(dump.memory.begin(), dump.memory.end(), [&](const testing::DumpedMemory& m) {
           return m.start == dump.stack.start && m.bytes == dump.stack.bytes;
         });
}

// Returns the first module whose range holds the address, or nullptr when none does.
const testing::DumpedModule* module_holding(const Dump& dump, std::uint64_t address) {
  for (const auto& module : dump.modules) {
    if (module.holds(address)) return &module;
  }
  return nullptr;
}

struct Exit {
  bool exited = false;
  int code = 0;    // when exited
  int signal = 0;  // when killed
};

// Runs the probe with `mode` in a child process, without core files; nullopt if it hangs.
std::optional<Exit> run_probe(const std::string& mode, pid_t& pid) {
  // In the child, the core limit is set to zero so SIGSEGV and SIGABRT leave no core files, then
  // the probe is executed; _exit(127) runs only if execl fails, and the test then sees exit code
  // 127.
  pid = ::fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::execl(SELKAN_CRASH_PROBE, SELKAN_CRASH_PROBE, mode.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polls with WNOHANG every 10 ms for up to 30 seconds; past the deadline the child is killed and
  // reaped with a blocking waitpid so no zombie is left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) return Exit{.exited = true, .code = WEXITSTATUS(status)};
  // A status that is neither an exit nor a signal leaves signal at 0.
  return Exit{.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

struct ProbeCase {
  const char* mode;
  int ends_by_signal;       // 0: the process exits normally with code 0
  const char* first_line;   // regular expression for the line before "minidump {path}"
  bool on_main_thread;
  bool overflows_its_stack = false;
};

// Makes gtest print a case by its mode instead of its raw bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.mode; }

class Probe : public Crash, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, LogsItsLinesAndLeavesAReadableDump) {
  const ProbeCase& c = GetParam();
  pid_t pid = 0;
  const auto exit = run_probe(c.mode, pid);
  ASSERT_TRUE(exit) << "the probe hung";
  // A nonzero ends_by_signal must be the killing signal; panic-thread exits normally because
  // run_thread catches the Panic and main then returns 0.
  if (c.ends_by_signal) {
    EXPECT_FALSE(exit->exited);
    EXPECT_EQ(exit->signal, c.ends_by_signal);
  } else {
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 0);
  }

  const auto lines = crash_lines();
  // Exactly two lines: the case's first line, then the minidump line naming the file.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(c.first_line))) << lines[0];
  EXPECT_TRUE(names_a_dump(lines[1])) << lines[1];

  const auto dump = only_dump();
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->processor_architecture, 9);
  EXPECT_EQ(dump->platform_id, 0x8201u);
  EXPECT_EQ(dump->process_id, static_cast<std::uint32_t>(pid));
  if (c.on_main_thread) {
    // On Linux the main thread's id equals the process id, so equality tells the main thread from
    // any other.
    EXPECT_EQ(dump->thread_id, static_cast<std::uint32_t>(pid));
  } else {
    EXPECT_NE(dump->thread_id, static_cast<std::uint32_t>(pid));
  }
  EXPECT_EQ(dump->context_flags & 0x10000f, 0x10000fu) << "control, integer, segment, float";
  ASSERT_FALSE(dump->stack.bytes.empty());
  // In the overflow modes the fault can come with the stack pointer in the guard area, so it may
  // lie below the copy, but by at most 64 KiB.
  if (c.overflows_its_stack && !dump->stack.holds(dump->rsp)) {
    // The stack pointer may lie in the guard area below the stack; the copy starts right above.
    EXPECT_LT(dump->rsp, dump->stack.start);
    EXPECT_LE(dump->stack.start - dump->rsp, 64u * 1024);
  } else {
    EXPECT_TRUE(stack_holds_sp(*dump)) << std::hex << dump->rsp << " outside the stack copy at "
                                       << dump->stack.start << "+" << dump->stack.bytes.size();
  }

  // The probe binary's canonical path must be among the dumped module names, and the faulting
  // instruction pointer must lie in some module.
  const auto probe = fs::canonical(SELKAN_CRASH_PROBE).string();
  EXPECT_TRUE(std::any_of(dump->modules.begin(), dump->modules.end(),
                          [&](const auto& m) { return m.name == probe; }));
  EXPECT_NE(module_holding(*dump, dump->rip), nullptr) << "the thread stands in no module";

  // Only cases that end by a signal and log "unhandled exception" carry an exception record, whose
  // code is the signal number and whose address is the instruction pointer; the panic cases,
  // including those ending by SIGABRT, carry none.
  if (c.ends_by_signal && std::string_view(c.first_line) == "unhandled exception") {
    ASSERT_TRUE(dump->exception);
    EXPECT_EQ(dump->exception->code, static_cast<std::uint32_t>(c.ends_by_signal));
    EXPECT_EQ(dump->exception->thread_id, dump->thread_id);
    EXPECT_EQ(dump->exception->address, dump->rip);
  } else {
    EXPECT_FALSE(dump->exception) << "a panic is no signal";
  }
}

// Shared first line of the four cases that end by a signal.
constexpr const char* kUnhandled = "unhandled exception";

// panic-main and the two std::terminate cases end by SIGABRT, panic-thread exits with 0, and
// throw-int's payload is logged as "panic payload is not text"; only overflow-thread faults off
// the main thread.
INSTANTIATE_TEST_SUITE_P(
    Faults, Probe,
    ::testing::Values(
        ProbeCase{"panic-main", SIGABRT, R"(PANIC at .*/crash_probe\.cpp:[0-9]+: probe main panic)", true},
        ProbeCase{"panic-thread", 0, R"(PANIC at .*/crash_probe\.cpp:[0-9]+: probe thread panic)", false},
        ProbeCase{"uncaught", SIGABRT, "PANIC at std::terminate: probe uncaught exception", true},
        ProbeCase{"throw-int", SIGABRT, "PANIC at std::terminate: panic payload is not text", true},
        ProbeCase{"segv", SIGSEGV, kUnhandled, true},
        ProbeCase{"overflow", SIGSEGV, kUnhandled, true, true},
        ProbeCase{"overflow-thread", SIGSEGV, kUnhandled, false, true},
        ProbeCase{"abort", SIGABRT, kUnhandled, true}),
    [](const auto& info) {
      // Parameter names cannot hold '-', so "panic-main" is named "panic_main".
      std::string name = info.param.mode;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The faulting address must lie in the probe binary itself, not in a library it calls into.
TEST_F(Crash, SegvInOurCodeNamesTheInstructionItsModuleAndTheAddress) {
  pid_t pid = 0;
  ASSERT_TRUE(run_probe("segv", pid));
  const auto dump = only_dump();
  ASSERT_TRUE(dump && dump->exception);
  const auto* module = module_holding(*dump, dump->exception->address);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->name, fs::canonical(SELKAN_CRASH_PROBE).string());
  // The signal's si_code, here SEGV_MAPERR, is carried in the exception flags.
  EXPECT_EQ(dump->exception->flags, static_cast<std::uint32_t>(SEGV_MAPERR));
  // The documented access-violation parameters: a write, at the address the probe wrote to.
  EXPECT_EQ(dump->exception->parameters,
            (std::vector<std::uint64_t>{1, testing::kProbeFaultAddress}));
}

// Moves the root's `crashes` entry aside for one test and puts it back afterwards.
class CrashesAside {
 public:
  // The aside name carries this process id, and moved_ records whether anything existed at
  // `crashes` to move.
  CrashesAside() : aside_(root() / ("crashes.aside-" + std::to_string(::getpid()))) {
    std::error_code ec;
    moved_ = fs::exists(path(), ec);
    if (moved_) fs::rename(path(), aside_);
  }
  // A non-folder left at `crashes` is removed first; if nothing was moved aside, a `crashes`
  // folder the test created is removed only when it is empty.
  ~CrashesAside() {
    std::error_code ec;
    if (!fs::is_directory(path(), ec)) fs::remove(path(), ec);
    if (moved_) fs::rename(aside_, path(), ec);  // an empty folder made meanwhile is replaced
    if (!moved_ && fs::is_empty(path(), ec)) fs::remove(path(), ec);
  }
  static fs::path path() { return root() / "crashes"; }

 private:
  fs::path aside_;
  bool moved_ = false;
};

// crash_dir creates the folder when it is missing and returns root/crashes.
TEST_F(Crash, CrashDirIsCreatedUnderTheRoot) {
  CrashesAside aside;
  EXPECT_EQ(crash_dir(), root() / "crashes");
  EXPECT_TRUE(fs::is_directory(CrashesAside::path()));
}

// A regular file at `crashes` makes creating the dump fail; the panic must still log, report the
// failure and end by SIGABRT within run_probe's 30 seconds.
TEST_F(Crash, UnwritableCrashesFolderIsLoggedAndDoesNotHang) {
  CrashesAside aside;
  std::ofstream(CrashesAside::path()) << "not a folder";
  pid_t pid = 0;
  const auto exit = run_probe("panic-main", pid);
  ASSERT_TRUE(exit) << "the probe hung";
  EXPECT_EQ(exit->signal, SIGABRT);
  const auto lines = crash_lines();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("PANIC at ")) << lines[0];
  EXPECT_EQ(lines[1], "minidump: could not create file");
}

// Writes to /dev/full fail, so opening the dump succeeds and writing does not; three seconds of
// names cover a second boundary passing before write_minidump runs.
TEST_F(Crash, DumpThatCannotBeWrittenIsLoggedAsFailed) {
  // Names for this second and the next few lead to a device that refuses every write.
  const auto secs = static_cast<std::uint64_t>(std::time(nullptr));
  std::vector<fs::path> names;
  for (std::uint64_t s = secs; s < secs + 3; ++s) {
    names.push_back(crash_dir() / ("selkan-" + std::to_string(s) + ".dmp"));
    fs::create_symlink("/dev/full", names.back());
  }
  // Called with nullptr in this process, with no signal context.
  write_minidump(nullptr);
  const auto lines = crash_lines();
  // Removed before any assertion can stop the test, since teardown deletes only paths from
  // "minidump /" lines and would leave these links.
  for (const auto& name : names) fs::remove(name);
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("minidump FAILED path=" + (root() / "crashes").string() + "/selkan-"))
      << lines[0];
  // "minidump FAILED path=" is 9 + 7 + 5 = 21 characters, so substr(21) is the path, which must be
  // one of the links.
  EXPECT_TRUE(std::find(names.begin(), names.end(), lines[0].substr(21)) != names.end()) << lines[0];
}

// After install, panic throws Panic in this process; each call logs a PANIC line and a minidump
// line.
TEST_F(Crash, PanicHookLogsLocationAndPayloadThenDumps) {
  install();
  for (const std::string& payload :
       std::vector<std::string>{"window: no display", "code " + std::to_string(7)}) {
    // __LINE__ + 1 is the line of the panic call below, which the log line must name; any line put
    // between the two breaks this.
    const int line = __LINE__ + 1;
    EXPECT_THROW(panic(payload), Panic);
    const auto expected = "PANIC at " + std::string(__FILE__) + ":" + std::to_string(line) + ": " + payload;
    const auto lines = crash_lines();
    ASSERT_GE(lines.size(), 2u);
    // Lines from earlier iterations stay in the log, so only the last two are checked.
    EXPECT_EQ(lines[lines.size() - 2], expected);
    EXPECT_TRUE(names_a_dump(lines.back())) << lines.back();
  }
}

TEST_F(Crash, InstallLogsItsLine) {
  const auto start = size_of(log_path());
  install();
  std::ifstream in(log_path(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start));
  std::stringstream added;
  added << in.rdbuf();
  // regex_search over everything appended, because other processes may write to the log at the
  // same time.
  EXPECT_TRUE(std::regex_search(added.str(), std::regex(R"((^|\n)\[[0-9]+\] crash hooks installed\n)")))
      << added.str();
}

// noinline and volatile keep the marker in memory in this function's own frame, so its address
// lies in the stack the dump copies.
[[gnu::noinline]] void dump_with_marker_on_stack(std::uint64_t& marker_address) {
  volatile std::uint64_t marker = 0x5e1ca9d0c0ffee11;
  marker_address = reinterpret_cast<std::uint64_t>(&marker);
  write_minidump(nullptr);
  EXPECT_EQ(marker, 0x5e1ca9d0c0ffee11u);
}

TEST_F(Crash, PanicDumpCopiesTheCallersStack) {
  std::uint64_t marker_address = 0;
  dump_with_marker_on_stack(marker_address);
  const auto dump = only_dump();
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->thread_id, static_cast<std::uint32_t>(::gettid()));
  ASSERT_TRUE(dump->stack.holds(marker_address));
  std::uint64_t copied = 0;
  // The marker's offset in the copy is its address minus the copy's start address.
  std::memcpy(&copied, dump->stack.bytes.data() + (marker_address - dump->stack.start), sizeof copied);
  EXPECT_EQ(copied, 0x5e1ca9d0c0ffee11u);
}

// Whole wall-clock seconds since the epoch, the same seconds dump names are built from.
std::uint64_t now_secs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

// A 1 MiB file of 0xff is placed under this second's name, then two dumps are written, the second
// from another thread; both must name that file, it must hold the second thread's dump, and its
// size must equal the dump's extent, so the old longer content was cut away, not left behind the
// new dump.
TEST_F(Crash, SecondDumpInTheSameSecondReplacesTheFirst) {
  // A second boundary between the two dumps spoils an attempt; three in a row cannot all fail.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto before = crash_lines().size();
    const auto secs = now_secs();
    const fs::path name = crash_dir() / ("selkan-" + std::to_string(secs) + ".dmp");
    std::ofstream(name, std::ios::binary) << std::string(1 << 20, '\xff');
    write_minidump(nullptr);
    pid_t second_thread = 0;
    std::thread([&] {
      second_thread = ::gettid();
      write_minidump(nullptr);
    }).join();
    if (now_secs() != secs) {
      fs::remove(name);
      continue;
    }
    const auto lines = crash_lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "minidump " + name.string());
    EXPECT_EQ(lines[before + 1], lines[before]);
    std::string error;
    const auto dump = read_dump(name, error);
    ASSERT_TRUE(dump) << error;
    EXPECT_EQ(dump->thread_id, static_cast<std::uint32_t>(second_thread));
    EXPECT_EQ(dump->extent, size_of(name)) << "left-overs of the earlier file";
    return;
  }
  FAIL() << "no two dumps fell in the same second";
}

}  // namespace
}  // namespace selkan
