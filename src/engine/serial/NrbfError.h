#pragma once
// Raised when a binary object stream is malformed, truncated or of an unsupported shape.
#include <stdexcept>

namespace engine
{

/// The message gives the byte offset of the fault where there is one.
class NrbfError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
