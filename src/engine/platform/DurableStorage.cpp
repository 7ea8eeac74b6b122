#include "engine/platform/DurableStorage.h"

#if defined(__EMSCRIPTEN__)
#include "engine/core/Log.h"
#include "engine/platform/WebResults.h"

#include <emscripten/emscripten.h>

// The page's storage script (web/storage.js) copies the data folder to IndexedDB; a page
// without it has no storage at all.
// The bridge is JavaScript: the C++ layout would break it.
// clang-format off
EM_JS(void, chalkdash_storage_persist, (int p_id), {
    if (!Module.chalkdashStorage) {
        _chalkdash_web_result(p_id, 1);
        return;
    }
    Module.chalkdashStorage.persist(function(stored) { _chalkdash_web_result(p_id, stored ? 0 : 1); });
});
// clang-format on
#endif

namespace engine
{

void DurableStorage::Persist(std::function<void()> p_onFailure)
{
#if defined(__EMSCRIPTEN__)
    int id = WebResults::Expect(
        [onFailure = std::move(p_onFailure)](int p_code)
        {
            if (p_code == 0)
                return;
            Log::Error("the browser did not keep the data folder (private browsing or no space left)");
            if (onFailure)
                onFailure();
        });
    chalkdash_storage_persist(id);
#else
    (void)p_onFailure;
#endif
}

} // namespace engine
