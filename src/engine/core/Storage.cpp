/*
 * Works out this engine's folders from m_settings on every call, so changed settings take effect
 * at the next call, and opening the key-value store creates the data folder.
 */
#include "engine/core/Storage.h"

namespace engine
{

Storage::Storage(Engine& p_engine) : Subsystem(p_engine), m_settings(DirSettings::FromProcess()) {}

std::filesystem::path Storage::DataDir() const
{
    return AppDirs::Ensure(AppDirs::DataFolder(m_settings));
}

std::filesystem::path Storage::CacheDir() const
{
    return AppDirs::Ensure(AppDirs::CacheFolder(m_settings));
}

KeyValueStore Storage::OpenKeyValueStore() const
{
    return KeyValueStore(DataDir() / KeyValueStore::FILENAME);
}

} // namespace engine
