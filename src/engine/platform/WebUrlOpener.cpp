#include "engine/platform/WebUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Url.h"
#include "engine/platform/WebResults.h"

#include <memory>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// A null window is a tab the browser refused (a pop-up blocker). The new tab gets no handle on
// the game's page.
// The bridge is JavaScript: the C++ layout would break it.
// clang-format off
EM_JS(int, chalkdash_open_tab, (const char* p_url), {
    try {
        var opened = window.open(UTF8ToString(p_url), "_blank");
        if (!opened)
            return 0;
        try {
            opened.opener = null;
        } catch (e) {
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#else
namespace
{
int chalkdash_open_tab(const char*)
{
    return 0; // only the browser build has tabs
}
} // namespace
#endif

namespace engine
{

void WebUrlOpener::Open(const std::string& p_url, Result p_onResult)
{
    bool handedOff = false;
    if (!Url::IsWeb(p_url))
        Log::Error("not opening \"", p_url, "\": only http and https addresses are opened");
    else if (chalkdash_open_tab(p_url.c_str()) == 0)
        Log::Error("the browser did not open a tab for ", p_url);
    else
        handedOff = true;
    ++m_pending;
    int id = WebResults::Expect(
        [this, onResult = std::move(p_onResult)](int p_code)
        {
            --m_pending;
            if (onResult)
                onResult(p_code != 0);
        });
    WebResults::Report(id, handedOff ? 1 : 0);
}

void WebUrlOpener::DeliverResults()
{
    WebResults::Deliver();
}

int WebUrlOpener::PendingCount() const
{
    return m_pending;
}

} // namespace engine
