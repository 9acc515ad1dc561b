/*
 * Two loggers write one file under the build-time source root. log opens, appends one line with
 * writev and closes, allocating nothing, so signal handlers may call it. setup_logging makes
 * spdlog's default logger write the same file, or stdout when the file sink cannot be built.
 */
#include "log.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <ctime>
#include <cstring>
#include <memory>

#include <spdlog/cfg/helpers.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "fixed_text.h"
#include "panic.h"
#include "wall_clock.h"

namespace selkan {
namespace {

// Built at compile time so that `log` allocates nothing: it also runs inside signal handlers.
constexpr char kLogPath[] = SELKAN_SHELL_DIR "/../../selkan.log";

}  // namespace

std::filesystem::path root() { return std::filesystem::path(SELKAN_SHELL_DIR) / "../.."; }

std::filesystem::path log_path() { return root() / "selkan.log"; }

void log(std::string_view message) {
  // Opening per call keeps no descriptor state. O_APPEND puts each write at the end even with
  // other writers in the file.
  const int fd = ::open(kLogPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // 24 bytes fit "[", up to 20 digits, "] " and the NUL: 23 plus 1.
  FixedText<24> stamp;
  stamp << "[" << unix_seconds() << "] ";
  char newline = '\n';
  iovec parts[3] = {{const_cast<char*>(stamp.c_str()), stamp.view().size()},
                    {const_cast<char*>(message.data()), message.size()},
                    {&newline, 1}};
  // One append per line keeps lines from different threads whole; errors are ignored.
  [[maybe_unused]] const auto written = ::writev(fd, parts, 3);
  ::close(fd);
}

void setup_logging() {
  std::shared_ptr<spdlog::logger> logger;
  try {
    // false means append, not truncate, so lines already written by log survive.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_path().string(), false);
    logger = std::make_shared<spdlog::logger>("selkan", std::move(sink));
  } catch (const spdlog::spdlog_ex&) {
    logger = std::make_shared<spdlog::logger>(
        "selkan", std::make_shared<spdlog::sinks::stdout_sink_mt>());
  }
  // Only a failure to install the logger or set its levels ends the program. A missing file just
  // falls back to stdout.
  try {
    spdlog::set_default_logger(logger);
    spdlog::cfg::helpers::load_levels("selkan=info");
  } catch (const spdlog::spdlog_ex& e) {
    panic(std::string("the logging facility cannot be installed: ") + e.what());
  }
}

}  // namespace selkan
