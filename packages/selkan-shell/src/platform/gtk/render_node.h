#pragma once

#include <filesystem>

namespace selkan {

// Whether the machine has a GPU render node (a "renderD*" entry in the DRI device folder). Without
// one, GL is rasterised on the CPU, where accelerated compositing costs start-up time and memory
// and paints no faster than the plain painter.
bool has_render_node(const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace selkan
