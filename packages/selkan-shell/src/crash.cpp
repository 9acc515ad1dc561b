#include "crash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "fatal_signals.h"
#include "fixed_text.h"
#include "log.h"
#include "minidump.h"
#include "panic.h"
#include "wall_clock.h"

namespace selkan {
namespace {

// Spelled out at compile time, "../.." included, so that a signal handler can use it as it is.
constexpr char kCrashDir[] = SELKAN_SHELL_DIR "/../../crashes";

// An uncaught exception has no source location of its own; this names where it was caught.
constexpr std::string_view kTerminateLocation = "std::terminate";
constexpr std::string_view kPayloadNotText = "panic payload is not text";

// The folder and each missing parent; errors are ignored. Async-signal-safe.
void make_crash_dir() {
  char path[sizeof kCrashDir];
  std::memcpy(path, kCrashDir, sizeof kCrashDir);
  for (std::size_t i = 1; path[i] != '\0'; ++i) {
    if (path[i] != '/') continue;
    path[i] = '\0';
    ::mkdir(path, 0755);
    path[i] = '/';
  }
  ::mkdir(path, 0755);
}

void report_panic(std::string_view location, std::string_view payload) {
  log(std::string("PANIC at ").append(location).append(": ").append(payload));
  write_minidump(nullptr);
}

void on_panic(const std::string& location, const std::string& payload) {
  report_panic(location, payload);
}

[[noreturn]] void on_terminate() {
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const Panic&) {
      // Reported by the panic hook when it was raised.
    } catch (const std::exception& e) {
      report_panic(kTerminateLocation, e.what());
    } catch (...) {
      report_panic(kTerminateLocation, kPayloadNotText);
    }
  } else {
    report_panic(kTerminateLocation, "terminate called without an active exception");
  }
  restore_default_abort();
  std::abort();
}

}  // namespace

std::filesystem::path crash_dir() {
  make_crash_dir();
  return root() / "crashes";
}

void write_minidump(const SignalException* exception) {
  FixedText<sizeof kCrashDir + 32> path;
  path << kCrashDir << "/selkan-" << unix_seconds() << ".dmp";
  make_crash_dir();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("minidump: could not create file");
    return;
  }
  DumpedThread thread{.id = ::gettid()};
  ucontext_t here;
  if (exception) {
    thread.context = exception->context;
    thread.signal = exception->info;
  } else {
    std::memset(&here, 0, sizeof here);
    ::getcontext(&here);
    thread.context = &here;
  }
  FixedText<sizeof kCrashDir + 64> line;
  if (write_dump(fd, thread)) {
    line << "minidump " << path.view();
  } else {
    line << "minidump FAILED path=" << path.view();
  }
  log(line.view());
  ::close(fd);
}

void unhandled(const SignalException& exception) {
  log("unhandled exception");
  write_minidump(&exception);
}

void install() {
  crash_dir();
  set_panic_hook(on_panic);
  std::set_terminate(on_terminate);
  // The main thread's alternate stack lasts as long as the process.
  [[maybe_unused]] static const SignalStack* const main_thread_stack = new SignalStack;
  install_fatal_signal_handlers();
  log("crash hooks installed");
}

}  // namespace selkan
