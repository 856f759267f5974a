#pragma once
// Failures of the graphics layer. Messages are the texts shown to the user
// (UTF-8); the standard error box shows what() as it stands.

#include <stdexcept>
#include <string>

namespace graphics {

class GraphicsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Content that is not a readable picture of the expected kind.
class EInvalidGraphic : public GraphicsError {
  public:
    EInvalidGraphic() : GraphicsError("ビットマップイメージが不正です") {}
    explicit EInvalidGraphic(const std::string& message) : GraphicsError(message) {}
};

// A file that cannot be opened for reading.
class EFOpenError : public GraphicsError {
  public:
    explicit EFOpenError(const std::string& path) : GraphicsError("ファイル " + path + " は開けません") {}
};

// A file that cannot be created or written.
class EFCreateError : public GraphicsError {
  public:
    explicit EFCreateError(const std::string& path) : GraphicsError("ファイル " + path + " を作成できません") {}
};

// A bitmap too large to hold in memory, or a size that overflows.
class EOutOfResources : public GraphicsError {
  public:
    EOutOfResources() : GraphicsError("メモリが不足しています") {}
};

} // namespace graphics
