#pragma once
// The empty data directory every test process gets (see IsolatedDataDir.cpp).
#include <filesystem>

namespace testsupport
{

/// The process's own data directory. A fixture that points the data directory elsewhere puts it
/// back to this one when it ends, never to none (which would mean the player's real folder).
const std::filesystem::path& ProcessDataDir();

} // namespace testsupport
