#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "crash.h"

namespace selkan {
namespace {
// Room for the handler's own frames while it logs and writes a dump.
constexpr std::size_t kSignalStackSize = 128 * 1024;
}  // namespace

SignalStack::SignalStack() {
  // One inaccessible page below the stack turns an overflow of the handler itself into a fault
  // instead of silent damage to whatever lies below.
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* mapping = ::mmap(nullptr, page + kSignalStackSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return;
  ::mprotect(mapping, page, PROT_NONE);
  stack_t stack{};
  stack.ss_sp = static_cast<char*>(mapping) + page;
  stack.ss_size = kSignalStackSize;
  if (::sigaltstack(&stack, &previous_) != 0) {
    ::munmap(mapping, page + kSignalStackSize);
    return;
  }
  mapping_ = mapping;
  mapping_size_ = page + kSignalStackSize;
}

SignalStack::~SignalStack() {
  if (mapping_ == nullptr) return;
  // Whoever set up the thread's earlier stack (a sanitizer runtime, say) expects it back.
  ::sigaltstack(&previous_, nullptr);
  ::munmap(mapping_, mapping_size_);
}

}  // namespace selkan
