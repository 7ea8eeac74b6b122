#pragma once
// Opens URLs with the desktop's opener program (xdg-open).
#include "engine/platform/UrlOpener.h"

#include <string>

namespace engine
{

class DesktopUrlOpener : public UrlOpener
{
public:
    static constexpr const char* DEFAULT_PROGRAM = "xdg-open";

    /// p_program is looked up in PATH unless it contains a '/'. It receives the URL as its
    /// only argument, directly through exec (never a shell), detached from this process.
    explicit DesktopUrlOpener(std::string p_program = DEFAULT_PROGRAM);

    /// Waits at most one second: an opener that exits with a failure within that time gives
    /// false; one that succeeds or is still running (a browser in the foreground) gives true.
    bool Open(const std::string& p_url) override;

private:
    std::string m_program;
};

} // namespace engine
