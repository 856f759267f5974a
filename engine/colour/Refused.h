#pragma once

#include <stdexcept>
#include <string>

namespace colour {

// An operation this picture cannot take as asked (the message says why); the
// picture is left as it was.
class ERefused : public std::runtime_error {
  public:
    explicit ERefused(const std::string& message) : std::runtime_error(message) {}
};

} // namespace colour
