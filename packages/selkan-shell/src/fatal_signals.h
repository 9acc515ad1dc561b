#pragma once

namespace selkan {

// Routes SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT to `unhandled` on the thread's alternate
// signal stack, after which the process ends by the signal's default action.
void install_fatal_signal_handlers();

// Lets the next SIGABRT take its default action unreported, for an end that was reported already.
void restore_default_abort();

}  // namespace selkan
