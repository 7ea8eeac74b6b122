#pragma once
// What to share and with whom, built step by step before the share sheet starts it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class ShareResult
{
    Shared,
    NotShared,
    Unknown,
};

std::string_view ShareResultName(ShareResult p_result);

class ShareRequest
{
  public:
    /// Receives the result and the application that was chosen (empty when none was).
    using ResultCallback = std::function<void(ShareResult, const std::string& p_target)>;

    ShareRequest& AddFile(std::filesystem::path p_file);
    ShareRequest& SetText(std::string p_text);
    ShareRequest& AddTarget(std::string p_applicationId);
    ShareRequest& SetResultCallback(ResultCallback p_callback);

    const std::vector<std::filesystem::path>& Files() const { return m_files; }
    const std::string& Text() const { return m_text; }
    const std::vector<std::string>& Targets() const { return m_targets; }
    /// Runs the callback once; later calls do nothing, so a platform reporting twice is harmless.
    void Report(ShareResult p_result, const std::string& p_target);

  private:
    std::vector<std::filesystem::path> m_files;
    std::string m_text;
    std::vector<std::string> m_targets;
    ResultCallback m_callback;
};

} // namespace engine
