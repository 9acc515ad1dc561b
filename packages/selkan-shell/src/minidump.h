#pragma once

#include <signal.h>
#include <sys/types.h>
#include <ucontext.h>

namespace selkan {

// The thread a dump describes: its id, its registers, and the signal that stopped it (null for a
// thread that stopped itself, as in a panic).
struct DumpedThread {
  pid_t id = 0;
  const ucontext_t* context = nullptr;
  const siginfo_t* signal = nullptr;
};

// Writes a minidump of this process to `fd`: system and process information, the thread with its
// registers and a bounded copy of its stack, the loaded modules, and the signal if there is one.
// Async-signal-safe: no allocation, no locks, static buffers. Two threads never share those
// buffers: a second caller waits for the first; a thread that faults while writing (and so calls
// again from its own signal handler) gets false at once. False also when a write fails.
bool write_dump(int fd, const DumpedThread& thread);

}  // namespace selkan
