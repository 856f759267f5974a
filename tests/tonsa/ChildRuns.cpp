#include "ChildRuns.h"

#include "ToolRunner.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace tonsatest {

pid_t startTool(const std::vector<std::string>& args)
{
    std::string tool = toolPath();
    std::vector<char*> argv{tool.data()};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            std::signal(s, SIG_DFL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

std::vector<std::string> temporaryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".tonsa-part"))
            names.push_back(entry.path().filename().string());
    return names;
}

void writeVariedPicture(const std::string& path, int seed)
{
    graphics::Bitmap b(300 + seed, 200, graphics::PixelFormat::Bit24);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            graphics::setPixel(b, x, y,
                               static_cast<graphics::TColor>((x * 2654435761u + y * 40503u + seed) & 0xFFFFFF));
    graphics::saveBmpFile(b, path);
}

} // namespace tonsatest
