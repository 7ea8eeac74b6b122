/*
 * Turns resource names into files under one root folder and keeps the registered template
 * builders. The root is fixed at construction, by default through DefaultRoot. Text loading runs
 * from LoadText through TryLoadText to Find, which checks the name before it touches the disk. A
 * missing file is an empty optional until LoadText turns it into a ResourceError, while a file
 * that is found but cannot be read throws from TryLoadText already.
 */
#include "engine/core/Resources.h"

#include "engine/serial/RegularFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine
{

namespace
{
// Level files and data assets are a few kilobytes; this only keeps a device or a huge file out.
constexpr std::size_t MAX_TEXT_BYTES = 16 * 1024 * 1024;

// Follows the Linux /proc link to the running binary; an empty path means the link could not be
// read.
std::filesystem::path ExecutableDir()
{
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

// Judges the path by its parts without looking at the disk: "a/../b" is refused although it would
// stay inside, while "a..b" is an ordinary name.
bool SafeRelative(const std::string& p_path)
{
    // Resource paths come from content and level data; keep them inside the asset folder.
    std::filesystem::path path(p_path);
    // Joining an absolute path to m_root with operator/ would discard m_root altogether.
    if (path.is_absolute())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}
bool InsideFolder(const std::filesystem::path& p_path, const std::filesystem::path& p_folder)
{
    std::error_code error;
    auto path = std::filesystem::weakly_canonical(p_path, error);
    auto folder = std::filesystem::weakly_canonical(p_folder, error);
    if (error)
        return false;
    // Compares whole path components, so "/x/build2" does not count as inside "/x/build" as it
    // would with a string prefix. The folder itself counts as inside.
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}
} // namespace

Resources::Resources(std::filesystem::path p_root) : m_root(std::move(p_root)) {}

std::filesystem::path Resources::DefaultRoot()
{
    // An empty variable counts as unset. A set one is taken as it is, without checking that the
    // folder exists.
    if (const char* env = std::getenv("CHALKDASH_ASSETS"); env != nullptr && *env != '\0')
        return env;
    std::filesystem::path exeDir = ExecutableDir();
    auto besideExe = exeDir / "assets";
    if (std::filesystem::is_directory(besideExe))
        return besideExe;
    // Without the executable's folder there is nothing to resolve the installed location against.
    if (exeDir.empty())
        return CHALKDASH_SOURCE_ASSETS;
    // An installed binary finds its prefix through its own location, so a moved prefix still works.
    auto installed = (exeDir / CHALKDASH_INSTALLED_ASSETS).lexically_normal();
    if (std::filesystem::is_directory(installed))
        return installed;
    // Only a binary in the build folder reads the source tree: an installed one that lost its
    // assets should say where they belong, not quietly play from wherever it was built.
    if (InsideFolder(exeDir, CHALKDASH_BUILD_DIR))
        return CHALKDASH_SOURCE_ASSETS;
    // Returned although it is no directory, so that LoadText's error names the folder where the
    // assets were expected.
    return installed;
}

std::optional<std::filesystem::path> Resources::Find(const std::string& p_path,
                                                     const std::vector<std::string>& p_extensions) const
{
    // A refused path looks the same to the caller as a missing file.
    if (!SafeRelative(p_path))
        return std::nullopt;
    std::filesystem::path base = m_root / p_path;
    for (const auto& ext : p_extensions)
    {
        std::filesystem::path candidate = base;
        // Appends to the name and replaces nothing: "v1.2" with ".xml" becomes "v1.2.xml".
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate))
            return candidate;
    }
    // The exact name comes last, so "a.xml" is first tried as "a.xml.xml".
    if (std::filesystem::is_regular_file(base))
        return base;
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(const std::string& p_path) const
{
    // The order decides when several files share a name: .xml wins over .txt, and .txt over .json.
    auto file = Find(p_path, {".xml", ".txt", ".json"});
    if (!file)
        return std::nullopt;
    try
    {
        return RegularFile::Read(*file, MAX_TEXT_BYTES);
    }
    catch (const FileReadError& error)
    {
        // Treated like an empty result from Find; other read errors become ResourceError, so
        // callers have one type to catch.
        if (error.Missing())
            return std::nullopt;
        throw ResourceError(error.what());
    }
}

std::string Resources::LoadText(const std::string& p_path) const
{
    if (auto text = TryLoadText(p_path))
        return *text;
    throw ResourceError("resource not found: \"" + p_path + "\" (under " + m_root.string() + ")");
}

std::vector<std::string> Resources::ListFolder(const std::string& p_folder,
                                               const std::vector<std::string>& p_extensions) const
{
    std::vector<std::string> result;
    if (!SafeRelative(p_folder))
        return result;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_root / p_folder, error))
    {
        if (!entry.is_regular_file())
            continue;
        if (!p_extensions.empty() && std::find(p_extensions.begin(), p_extensions.end(),
                                               entry.path().extension().string()) == p_extensions.end())
            continue;
        std::string name = entry.path().stem().string();
        // The folder is put back in front so that the entry can be passed straight to LoadText.
        result.push_back(p_folder.empty() ? name : p_folder + "/" + name);
    }
    std::sort(result.begin(), result.end());
    // "a.xml" and "a.txt" both come out as "a". unique drops only neighbouring duplicates, so the
    // sort has to come first; it also replaces the unspecified directory order.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

void Resources::RegisterTemplate(const std::string& p_path, TemplateBuilder p_builder)
{
    // Registering a path again replaces its earlier builder.
    m_templates[p_path] = std::move(p_builder);
}

bool Resources::HasTemplate(const std::string& p_path) const
{
    return m_templates.count(p_path) != 0;
}

const TemplateBuilder& Resources::GetTemplate(const std::string& p_path) const
{
    // Uses find because operator[] would insert an empty builder and cannot be called on a const
    // map.
    auto it = m_templates.find(p_path);
    if (it == m_templates.end())
        throw ResourceError("template not found: \"" + p_path + "\"");
    return it->second;
}

} // namespace engine
