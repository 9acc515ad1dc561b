#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <filesystem>

namespace selkan {

// Installs crash capture: the panic hook, the terminate handler and the fatal-signal handlers
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) on an alternate stack for the calling thread.
// The very first step of start-up, on the main thread.
void install();

// The folder for minidumps under the source root; created (errors ignored) on every call.
std::filesystem::path crash_dir();

// A fatal signal as its handler received it.
struct SignalException {
  const siginfo_t* info = nullptr;
  const ucontext_t* context = nullptr;
};

// Writes crash_dir()/selkan-{secs}.dmp (replacing a dump of the same second) and logs the
// outcome. Without an exception the dump shows the calling thread where it stands, as for a
// panic. Async-signal-safe.
void write_minidump(const SignalException* exception);

// The fatal-signal handler's report: logs "unhandled exception", then dumps.
void unhandled(const SignalException& exception);

// Gives the calling thread an alternate signal stack of its own, so that a stack overflow on
// that thread is caught too. A thread's entry point keeps one alive for the thread's whole life:
//   void chain_thread_entry() { SignalStack signal_stack; ... }
class SignalStack {
 public:
  SignalStack();
  ~SignalStack();
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

 private:
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
  stack_t previous_{};
};

}  // namespace selkan
