#include "engine/platform/WebResults.h"

#include <map>
#include <utility>
#include <vector>

namespace engine
{

namespace
{
std::map<int, WebResults::Callback> s_expected;
std::vector<std::pair<int, int>> s_reported;
int s_nextId = 1;
} // namespace

int WebResults::Expect(Callback p_callback)
{
    int id = s_nextId++;
    s_expected.emplace(id, std::move(p_callback));
    return id;
}

void WebResults::Report(int p_id, int p_code)
{
    s_reported.emplace_back(p_id, p_code);
}

void WebResults::Deliver()
{
    std::vector<std::pair<int, int>> reported;
    reported.swap(s_reported);
    for (auto [id, code] : reported)
    {
        auto it = s_expected.find(id);
        if (it == s_expected.end())
            continue; // reported twice: the first report counted
        Callback callback = std::move(it->second);
        s_expected.erase(it);
        if (callback)
            callback(code);
    }
}

int WebResults::Pending()
{
    return static_cast<int>(s_expected.size());
}

} // namespace engine

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

/// The page's way in: web/ scripts and the EM_JS bridges call it when an outcome arrives.
extern "C" EMSCRIPTEN_KEEPALIVE void chalkdash_web_result(int p_id, int p_code)
{
    engine::WebResults::Report(p_id, p_code);
}
#endif
