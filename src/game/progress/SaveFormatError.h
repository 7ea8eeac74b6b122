#pragma once
#include <stdexcept>

namespace game
{

/// The bytes are not a save file of this game; the message says what is wrong.
class SaveFormatError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

} // namespace game
