#pragma once
// An engine with a data folder of its own and captured log lines for the sharing and analytics
// tests.
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace socialtest
{

using testsupport::EngineFixture;
using testsupport::LogCapture;

} // namespace socialtest
