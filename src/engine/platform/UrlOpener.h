#pragma once
// Opening a web page in the user's browser.
#include <string>

namespace engine
{

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    /// Hands p_url to the system; true once it was handed off (the page itself may still fail
    /// to load). Only http and https URLs are accepted; a refused URL or a failure to hand it
    /// off is logged and gives false. Call from the main thread.
    virtual bool Open(const std::string& p_url) = 0;
};

} // namespace engine
