#pragma once
// The empty data directory every test process gets (see IsolatedDataDir.cpp).
#include <filesystem>

namespace testsupport
{

/// The process's own data directory, for the game binary the process runs.
const std::filesystem::path& ProcessDataDir();

} // namespace testsupport
