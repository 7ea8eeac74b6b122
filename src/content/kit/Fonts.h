#pragma once
// The fonts the game ships with, as installed by the system's font packages.
#include <filesystem>

namespace content
{

/// Rounded Latin face for titles, buttons and numbers.
std::filesystem::path TitleFont();
/// Face with Japanese coverage for messages and character names.
std::filesystem::path TextFont();

} // namespace content
