#pragma once
// A scratch data directory and captured log lines for the sharing and analytics tests.
#include "engine/core/AppDirs.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/IsolatedDataDir.h"

#include <filesystem>
#include <string>

namespace socialtest
{

/// Points the data (and cache) directory at a fresh scratch folder while alive.
class ScratchDataDir
{
public:
    explicit ScratchDataDir(const std::string& p_name) : m_dir(p_name) { engine::AppDirs::SetOverride(m_dir.Path()); }
    ~ScratchDataDir() { engine::AppDirs::SetOverride(testsupport::ProcessDataDir()); } // before m_dir removes the folder
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    testsupport::ScratchDir m_dir;
};

using testsupport::LogCapture;

} // namespace socialtest
