#pragma once
// Running the tools users have (ImageMagick, tiffcp, giflib's tools) on
// pictures made at test time, and ImageMagick's reading of their pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace imagetools {

// A folder of its own for one test, removed with everything in it.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

  private:
    std::filesystem::path folder_;
};

// Runs a shell command; throws with its text when it fails.
void run(const std::string& command);
// A shell command's standard output.
std::vector<std::uint8_t> output(const std::string& command);

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Every frame's or page's pixels as ImageMagick reads them, after its
// options, as 16-bit red, green, blue (alpha left out).
std::vector<std::uint16_t> magickColours(const std::string& path, const std::string& options = "");

// Quotes a path for the shell.
std::string quoted(const std::string& text);

} // namespace imagetools
