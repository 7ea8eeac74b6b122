#pragma once
// Resources by path, as the game names them ("Levels/level1", "BG/School", "GameInfo/Tovia"):
// files under the asset folder, and registries of templates and data assets filled by content.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace engine
{

class GameObject;

/// Raised when a resource is missing or cannot be read.
class ResourceError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

/// Builds a template's object tree under p_root (already named after the template).
using TemplateBuilder = std::function<void(GameObject& p_root)>;

class Resources
{
  public:
    /// p_root is the asset folder; see DefaultRoot().
    explicit Resources(std::filesystem::path p_root = DefaultRoot());

    /// $CHALKDASH_ASSETS, else "assets" beside the executable, else the install prefix's
    /// share/chalkdash/assets (found from the executable's own folder), else, for a binary in
    /// the build folder, the source tree's assets. An installed binary that finds none names
    /// the prefix's folder.
    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& Root() const { return m_root; }

    /// The file for p_path with one of p_extensions (tried in order), or nullopt.
    std::optional<std::filesystem::path> Find(const std::string& p_path,
                                              const std::vector<std::string>& p_extensions) const;
    /// Text of "<root>/<p_path>.xml|.txt|.json" (or the exact file name). Throws ResourceError.
    std::string LoadText(const std::string& p_path) const;
    std::optional<std::string> TryLoadText(const std::string& p_path) const;
    /// Resource paths (without extension) of every file directly in p_folder, sorted by name;
    /// with p_extensions, only of files with one of them (".xml").
    std::vector<std::string> ListFolder(const std::string& p_folder,
                                        const std::vector<std::string>& p_extensions = {}) const;

    // Templates (prefabs): named functions that build a fresh object tree.
    void RegisterTemplate(const std::string& p_path, TemplateBuilder p_builder);
    bool HasTemplate(const std::string& p_path) const;
    /// Throws ResourceError naming the path when it is not registered.
    const TemplateBuilder& GetTemplate(const std::string& p_path) const;

    // Data assets: read-only objects loaded by content, looked up by path and type.
    template <typename T> void RegisterAsset(const std::string& p_path, std::shared_ptr<const T> p_asset)
    {
        m_assets[p_path] = Asset{std::type_index(typeid(T)), std::move(p_asset)};
    }
    /// The asset, or nullptr when there is none of that type under the path.
    template <typename T> const T* LoadAsset(const std::string& p_path) const
    {
        auto it = m_assets.find(p_path);
        if (it == m_assets.end() || it->second.type != std::type_index(typeid(T)))
            return nullptr;
        return std::any_cast<const std::shared_ptr<const T>&>(it->second.value).get();
    }
    /// Every asset of type T whose path lies directly in p_folder, in path order.
    template <typename T> std::vector<const T*> LoadAllAssets(const std::string& p_folder) const
    {
        std::vector<const T*> result;
        std::string prefix = p_folder.empty() || p_folder.back() == '/' ? p_folder : p_folder + "/";
        for (auto it = m_assets.lower_bound(prefix); it != m_assets.end(); ++it)
        {
            if (it->first.compare(0, prefix.size(), prefix) != 0)
                break;
            if (it->first.find('/', prefix.size()) != std::string::npos)
                continue;
            if (it->second.type == std::type_index(typeid(T)))
                result.push_back(std::any_cast<const std::shared_ptr<const T>&>(it->second.value).get());
        }
        return result;
    }

  private:
    struct Asset
    {
        std::type_index type = std::type_index(typeid(void));
        std::any value;
    };

    std::filesystem::path m_root;
    std::map<std::string, TemplateBuilder> m_templates;
    std::map<std::string, Asset> m_assets;
};

} // namespace engine
