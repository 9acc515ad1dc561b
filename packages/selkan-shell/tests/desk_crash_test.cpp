#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <iterator>
#include <thread>

#include "desk_fixture.h"
#include "desk_json.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

struct RemovedAtEnd {
  fs::path folder;
  ~RemovedAtEnd() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// A process killed at any moment of a save leaves the old desk or the new one, never a torn file
// and never the default desk.
TEST_F(DeskTest, KilledWhileSavingLeavesAWholeDesk) {
  // On a memory file system a flush costs nothing, so two hundred kills take seconds, not minutes;
  // a killed process keeps no data in flight, so what is tested holds on any file system.
  std::string memory = "/dev/shm/selkan-desk-XXXXXX";
  const fs::path folder = ::mkdtemp(memory.data()) ? fs::path(memory) : this->folder();
  const RemovedAtEnd cleanup{folder};
  ScopedEnv local("LOCALAPPDATA", folder.string());
  const fs::path file = folder / "selkan" / "desk.json";

  Desk first = sample_desk();
  Desk second = sample_desk();
  second.last_url = "https://second.example/";
  for (int i = 0; i < 400; ++i) {
    second.history.push_back({"https://second.example/" + std::to_string(i), "t", "h", 1});
  }
  first.save();
  const auto started = std::chrono::steady_clock::now();
  second.save();
  const auto save_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  const std::string first_text = desk_to_json(first);
  const std::string second_text = desk_to_json(second);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> delay_us(0, 2 * save_us);
  constexpr int kKills = 200;
  for (int kill = 0; kill < kKills; ++kill) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned n = 0;; ++n) {
        (n % 2 ? first : second).save();
        [[maybe_unused]] const auto told = ::write(saved[1], "s", 1);
      }
    }
    // The child is well into its loop: the kill lands anywhere between two saves or inside one.
    char done = 0;
    ASSERT_EQ(::read(saved[0], &done, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ::close(saved[0]);
    ::close(saved[1]);

    const std::string on_disk = read(file);
    ASSERT_TRUE(on_disk == first_text || on_disk == second_text)
        << "kill " << kill << " left " << on_disk.size() << " bytes";
    const Desk loaded = Desk::load();
    ASSERT_FALSE(loaded.damaged_file);
    ASSERT_EQ(desk_to_json(loaded), on_disk);
  }
  // Each kill inside a save leaves its temporary file behind: some must have, or nothing was shown.
  const auto entries = std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator());
  EXPECT_GT(entries, 1) << "no kill landed inside a save";
}

}  // namespace
}  // namespace selkan
