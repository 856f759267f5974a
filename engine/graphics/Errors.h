// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Failures of the engine. Each carries a code (ErrorText.h): what() is the text
// a window shows (UTF-8, in the language of the process; the standard error
// box shows it as it stands), and cause(), where there is one, says more
// precisely why, for the command line.

#include "engine/graphics/ErrorText.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace graphics {

// A text the window layer has already translated itself (with Qt), for the
// refusals of the formats that only the windows read.
struct TranslatedText {
    std::string text;
};

class GraphicsError : public std::runtime_error {
  public:
    explicit GraphicsError(Message message, std::optional<Message> cause = std::nullopt)
        : std::runtime_error(textOf(message)), code_(message.code),
          causeCode_(cause ? std::optional<ErrorCode>(cause->code) : std::nullopt),
          cause_(cause ? textOf(*cause) : std::string())
    {
    }
    GraphicsError(ErrorCode code, TranslatedText text) : std::runtime_error(std::move(text.text)), code_(code) {}
    ErrorCode code() const { return code_; }
    std::optional<ErrorCode> causeCode() const { return causeCode_; }
    // The precise reason, translated; empty when what() says all there is.
    const std::string& cause() const { return cause_; }

  private:
    ErrorCode code_;
    std::optional<ErrorCode> causeCode_;
    std::string cause_;
};

// Content that is not a readable picture of the expected kind.
class EInvalidGraphic : public GraphicsError {
  public:
    EInvalidGraphic() : GraphicsError(Message{ErrorCode::InvalidBitmap, {}}) {}
    // A bitmap refused for a reason worth telling.
    explicit EInvalidGraphic(Message cause) : GraphicsError(Message{ErrorCode::InvalidBitmap, {}}, std::move(cause)) {}
    // A picture of another kind (general: InvalidPng, InvalidMetafile).
    EInvalidGraphic(ErrorCode general, std::optional<Message> cause)
        : GraphicsError(Message{general, {}}, std::move(cause))
    {
    }
    explicit EInvalidGraphic(TranslatedText text) : GraphicsError(ErrorCode::InvalidBitmap, std::move(text)) {}
};

// A file shorter than its own headers say: its content ends before its pixels
// do. Not an invalid picture but a failed read, reported as such.
class EReadError : public GraphicsError {
  public:
    EReadError() : GraphicsError(Message{ErrorCode::StreamRead, {}}) {}
};

// A failure of the file system. The message is the window's text; the
// system's own reason (an errno value, 0 when there is none) is kept beside it
// for the command line, which names the cause, unless a cause of our own says
// it better (read-only, in use, not a regular file).
class FileError : public GraphicsError {
  public:
    FileError(ErrorCode code, const std::string& path, int systemError, std::optional<Message> cause)
        : GraphicsError(Message{code, {path}}, std::move(cause)), systemError_(systemError)
    {
    }
    int systemError() const { return systemError_; }

  private:
    int systemError_;
};

// A file that cannot be opened for reading.
class EFOpenError : public FileError {
  public:
    explicit EFOpenError(const std::string& path, int systemError = 0)
        : FileError(ErrorCode::CannotOpen, path, systemError, std::nullopt)
    {
    }
    EFOpenError(const std::string& path, Message cause, int systemError = 0)
        : FileError(ErrorCode::CannotOpen, path, systemError, std::move(cause))
    {
    }
};

// A file that cannot be created or written.
class EFCreateError : public FileError {
  public:
    explicit EFCreateError(const std::string& path, int systemError = 0)
        : FileError(ErrorCode::CannotCreate, path, systemError, std::nullopt)
    {
    }
    EFCreateError(const std::string& path, Message cause, int systemError = 0)
        : FileError(ErrorCode::CannotCreate, path, systemError, std::move(cause))
    {
    }
};

// A bitmap too large to hold in memory, or a size that overflows.
class EOutOfResources : public GraphicsError {
  public:
    EOutOfResources() : GraphicsError(Message{ErrorCode::OutOfMemory, {}}) {}

  protected:
    explicit EOutOfResources(Message cause) : GraphicsError(Message{ErrorCode::OutOfMemory, {}}, std::move(cause)) {}
};

// A picture whose pixels would take more than the pixel memory budget
// (PixelMemory.h). The window shows the memory message; the cause names both
// figures.
class EPixelBudget : public EOutOfResources {
  public:
    EPixelBudget(unsigned long long needed, unsigned long long budget)
        : EOutOfResources(Message{ErrorCode::PixelBudget, {std::to_string(needed), std::to_string(budget)}}),
          needed_(needed), budget_(budget)
    {
    }
    unsigned long long needed() const { return needed_; }
    unsigned long long budget() const { return budget_; }

  private:
    unsigned long long needed_;
    unsigned long long budget_;
};

} // namespace graphics
