#include "fatal_signals.h"

#include <signal.h>
#include <ucontext.h>

#include "crash.h"

namespace selkan {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void restore_default(int signo) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signo, &fallback, nullptr);
}

void on_fatal_signal(int signo, siginfo_t* info, void* context) {
  unhandled(SignalException{info, static_cast<const ucontext_t*>(context)});
  // The process then ends as the system would end it, core dump settings included: a fault
  // recurs when its instruction is retried, and a signal that was sent is pending once more.
  restore_default(signo);
  raise(signo);
}

}  // namespace

void install_fatal_signal_handlers() {
  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signo : kFatalSignals) sigaction(signo, &action, nullptr);
}

void restore_default_abort() { restore_default(SIGABRT); }

}  // namespace selkan
