// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/version/VersionInfo.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace platform::version {

namespace {

struct FileDescriptor {
    int fd;
    // O_CLOEXEC keeps the descriptor out of programs started by exec. A failed open leaves fd
    // negative, which callers test and the destructor skips.
    explicit FileDescriptor(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

struct ElfEnd {
    void operator()(Elf* elf) const { elf_end(elf); }
};

} // namespace

std::string runningProgramPath()
{
    // On Linux this link names the running executable and can be opened as its file.
    return "/proc/self/exe";
}

std::optional<std::vector<std::byte>> readElfSection(const std::string& path, const char* section)
{
    // libelf requires the version to be set before elf_begin; EV_NONE means it cannot handle the
    // current one.
    if (elf_version(EV_CURRENT) == EV_NONE)
        return std::nullopt;
    const FileDescriptor file(path);
    if (file.fd < 0)
        return std::nullopt;
    const std::unique_ptr<Elf, ElfEnd> elf(elf_begin(file.fd, ELF_C_READ, nullptr));
    if (!elf || elf_kind(elf.get()) != ELF_K_ELF)
        return std::nullopt;
    std::size_t namesIndex = 0;
    if (elf_getshdrstrndx(elf.get(), &namesIndex) != 0)
        return std::nullopt;

    // The first section with that name is taken. An unreadable header ends the search with nothing
    // instead of being skipped.
    for (Elf_Scn* scn = elf_nextscn(elf.get(), nullptr); scn; scn = elf_nextscn(elf.get(), scn)) {
        GElf_Shdr header;
        if (!gelf_getshdr(scn, &header))
            return std::nullopt;
        const char* name = elf_strptr(elf.get(), namesIndex, header.sh_name);
        if (!name || std::strcmp(name, section) != 0)
            continue;
        // SHT_NOBITS sections have no bytes in the file to read.
        if (header.sh_type == SHT_NOBITS)
            return std::nullopt;
        // Raw bytes: libelf checks that the section lies within the file.
        const Elf_Data* data = elf_rawdata(scn, nullptr);
        if (!data || (data->d_size > 0 && !data->d_buf))
            return std::nullopt;
        const auto* begin = static_cast<const std::byte*>(data->d_buf);
        // The bytes are copied because they belong to the Elf handle, which elf_end releases on
        // return. An empty section gives an empty vector.
        return std::vector<std::byte>(begin, begin + data->d_size);
    }
    return std::nullopt;
}

} // namespace platform::version
