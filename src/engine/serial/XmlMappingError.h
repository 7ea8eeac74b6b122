#pragma once
// Raised when an XML document does not bind to the records it is read into.
#include <stdexcept>

namespace engine
{

/// The message names the file, the node and, for a bad number, the value.
class XmlMappingError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
