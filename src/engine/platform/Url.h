#pragma once
// Small URL helpers shared by the URL opener and the web compose road.
#include <string>
#include <string_view>

namespace engine
{

class Url
{
  public:
    /// Percent-encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~), so the
    /// result is safe in a query value; UTF-8 text is encoded byte by byte.
    static std::string PercentEncode(std::string_view p_text);
    /// True for an absolute http or https URL with a host and only printable ASCII without
    /// spaces; everything else (file:, javascript:, options, control characters) is refused.
    static bool IsWeb(std::string_view p_url);
};

} // namespace engine
