// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Failures of the graphics layer. Messages are the texts shown to the user
// (UTF-8, in the language of the process); the standard error box shows what()
// as it stands.

#include "engine/text/Translate.h"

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
    EInvalidGraphic()
        : GraphicsError(std::string(text::translate("graphics::Errors", "ビットマップイメージが不正です")))
    {
    }
    explicit EInvalidGraphic(const std::string& message) : GraphicsError(message) {}
};

// A file shorter than its own headers say: its content ends before its pixels
// do. Not an invalid picture but a failed read, reported as such.
class EReadError : public GraphicsError {
  public:
    EReadError() : GraphicsError(std::string(text::translate("graphics::Errors", "ストリーム読み込みエラー"))) {}
};

// A failure of the file system. The message is the window's text; the
// system's own reason (an errno value, 0 when there is none) is kept beside it
// for the command line, which names the cause.
class FileError : public GraphicsError {
  public:
    FileError(const std::string& message, int systemError) : GraphicsError(message), systemError_(systemError) {}
    int systemError() const { return systemError_; }

  private:
    int systemError_;
};

// A file that cannot be opened for reading.
class EFOpenError : public FileError {
  public:
    explicit EFOpenError(const std::string& path, int systemError = 0)
        : FileError(text::withArgument(text::translate("graphics::Errors", "ファイル %1 は開けません"), path),
                    systemError)
    {
    }
};

// A file that cannot be created or written.
class EFCreateError : public FileError {
  public:
    explicit EFCreateError(const std::string& path, int systemError = 0)
        : FileError(text::withArgument(text::translate("graphics::Errors", "ファイル %1 を作成できません"), path),
                    systemError)
    {
    }
};

// A bitmap too large to hold in memory, or a size that overflows.
class EOutOfResources : public GraphicsError {
  public:
    EOutOfResources() : GraphicsError(std::string(text::translate("graphics::Errors", "メモリが不足しています"))) {}
};

// A picture whose pixels would take more than the pixel memory budget
// (PixelMemory.h). The window shows the memory message; the command line
// names both figures.
class EPixelBudget : public EOutOfResources {
  public:
    EPixelBudget(unsigned long long needed, unsigned long long budget) : needed_(needed), budget_(budget) {}
    unsigned long long needed() const { return needed_; }
    unsigned long long budget() const { return budget_; }

  private:
    unsigned long long needed_;
    unsigned long long budget_;
};

} // namespace graphics
