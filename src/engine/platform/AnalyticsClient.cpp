/*
 * Turns an analytics status into the text of its enumerator; a value outside the listed cases also
 * falls through to "UnavailableOther", so the result is never empty.
 */
#include "engine/platform/AnalyticsClient.h"

namespace engine
{

std::string_view AnalyticsStatusName(AnalyticsStatus p_status)
{
    switch (p_status)
    {
    case AnalyticsStatus::Available:
        return "Available";
    case AnalyticsStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case AnalyticsStatus::UnavailableNotWritable:
        return "UnavailableNotWritable";
    case AnalyticsStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

} // namespace engine
