#pragma once
// How many symbolic links a path may lead through before it is given up: as many as the kernel
// follows.

namespace platform {

inline constexpr int MAX_LINKS = 40;

}  // namespace platform
