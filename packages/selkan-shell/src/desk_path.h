#pragma once

#include <filesystem>
#include <optional>

namespace selkan {

// desk.json in the user's data folder: $LOCALAPPDATA/selkan when set, else the desktop's data
// folder ($XDG_DATA_HOME, else ~/.local/share)/selkan; nullopt when none of them is known.
std::optional<std::filesystem::path> user_desk_path();

// The development copy beside the sources: {root}/data/desk.json.
std::filesystem::path dev_desk_path();

// An existing user file wins, then an existing development file; a fresh desk goes to the user
// path when there is one.
std::filesystem::path choose_desk_path(const std::optional<std::filesystem::path>& user,
                                       const std::filesystem::path& dev);

}  // namespace selkan
