/*
 * Hands a picture with its text to the browser's share sheet, or, where the browser cannot share
 * files, downloads the picture and opens the compose page in a tab. ComposeTweet registers the
 * callbacks with WebResults and passes the id to the JavaScript bridge, which sends back one
 * outcome code. Finish turns that code into a callback when WebResults::Deliver runs, so nothing
 * is heard from a started share until then.
 */
#include "engine/platform/WebSocialClientKit.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopSocialClientKit.h"
#include "engine/platform/WebResults.h"

#include <filesystem>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

// Reads the picture out of the page's file system and shares it; reports one outcome code.
// The bridge is JavaScript: the C++ layout would break it.
// clang-format off
EM_JS(void, chalkdash_share_picture,
      (int p_id, const char* p_path, const char* p_name, const char* p_text, const char* p_composeUrl), {
    var report = function(code) { _chalkdash_web_result(p_id, code); };
    var name = UTF8ToString(p_name);
    var text = UTF8ToString(p_text);
    var composeUrl = UTF8ToString(p_composeUrl);
    var file;
    try {
        // Reading the bytes into memory here lets the share or download go on after the file at
        // p_path is deleted.
        var bytes = FS.readFile(UTF8ToString(p_path));
        file = new File([bytes], name, {type: "image/png"});
    } catch (e) {
        report(2);
        return;
    }
    var data = {files: [file], text: text};
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
        // The promise settles after this function has returned; an AbortError means the player
        // closed the sheet (1), any other rejection is a failure (2).
        navigator.share(data).then(function() { report(0); }, function(e) {
            report(e && e.name === "AbortError" ? 1 : 2);
        });
        // Once the share sheet has been tried, its failure does not lead on to the download.
        return;
    }
    try {
        var link = document.createElement("a");
        link.href = URL.createObjectURL(file);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download may still be reading the blob after click() returns, so its URL is kept for
        // 60000 ms before being released.
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        var tab = window.open(composeUrl, "_blank");
        if (tab)
            try { tab.opener = null; } catch (e) {}
        // window.open gives null for a blocked tab, which counts as a failure.
        report(tab ? 3 : 2);
    } catch (e) {
        report(2);
    }
});
// clang-format on
#else
namespace
{
// Queues the failure instead of calling back, so the outcome arrives through Deliver just as in a
// browser.
void chalkdash_share_picture(int p_id, const char*, const char*, const char*, const char*)
{
    engine::WebResults::Report(p_id, engine::WebSocialClientKit::FAILED); // only a browser shares this way
}
} // namespace
#endif

namespace engine
{

namespace
{
constexpr const char* FILE_SCHEME = "file://";
}

// Never nullopt: there is no login here, and LogIn dereferences the result unchecked.
std::optional<SocialSession> WebSocialClientKit::CurrentSession() const
{
    return SocialSession{"web", 0};
}

// Succeeds at once, inside the call; the failure callback is never used.
void WebSocialClientKit::LogIn(LoginSuccess p_onSuccess, LoginFailure)
{
    if (p_onSuccess)
        p_onSuccess(*CurrentSession());
}

void WebSocialClientKit::ComposeTweet(const SocialSession&, const std::string& p_imageUri,
                                      const std::string& p_text, const std::vector<std::string>& p_hashtags,
                                      ComposeCallbacks p_callbacks)
{
    // This failure is reported before ComposeTweet returns, unlike the outcomes that come through
    // WebResults.
    if (p_imageUri.rfind(FILE_SCHEME, 0) != 0)
    {
        Log::Error("cannot share: the image is not a file URI: ", p_imageUri);
        if (p_callbacks.onFailure)
            p_callbacks.onFailure(SocialError{"the image is not a file URI: " + p_imageUri});
        return;
    }
    std::string path = p_imageUri.substr(std::char_traits<char>::length(FILE_SCHEME));
    std::string name = std::filesystem::path(path).filename().string();
    // Each tag gets a leading space and a "#" only if it lacks one: "Hi" with "#a" and "b" becomes
    // "Hi #a #b".
    std::string text = p_text;
    for (const std::string& hashtag : p_hashtags)
        text += (hashtag.rfind('#', 0) == 0 ? " " : " #") + hashtag;
    // The picture is read out now: the sharer deletes its file once the outcome is in.
    int id = WebResults::Expect([name, callbacks = std::move(p_callbacks)](int p_code)
                                { Finish(p_code, name, callbacks); });
    // The pointers, one of them into a temporary, are valid only during this call; the bridge
    // copies the strings out before it returns. The compose URL gets p_text and the hashtags
    // separately, not the joined text.
    chalkdash_share_picture(id, path.c_str(), name.c_str(), text.c_str(),
                            DesktopSocialClientKit::ComposeUrl(p_text, p_hashtags).c_str());
}

// p_picture is the bare file name, not a path. A callback left empty is skipped.
void WebSocialClientKit::Finish(int p_outcome, const std::string& p_picture,
                                const ComposeCallbacks& p_callbacks)
{
    switch (p_outcome)
    {
    case SHARED_TO_APP:
        Log::Info("the picture went to the application picked in the share sheet");
        if (p_callbacks.onHandedOff)
            p_callbacks.onHandedOff(p_picture);
        return;
    case DOWNLOADED:
        Log::Info("compose page opened; the picture to attach was downloaded as ", p_picture);
        if (p_callbacks.onHandedOff)
            p_callbacks.onHandedOff(p_picture);
        return;
    case CANCELLED:
        if (p_callbacks.onCancel)
            p_callbacks.onCancel();
        return;
    // Takes FAILED and any code not listed above.
    default:
        Log::Error("cannot share the picture: the browser has no share sheet for it and opened no tab");
        if (p_callbacks.onFailure)
            p_callbacks.onFailure(SocialError{"the browser could not share the picture"});
        return;
    }
}

} // namespace engine
