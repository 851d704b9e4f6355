#include "WholeFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

bool IsMissing(const char* path)
{
    return path == nullptr || *path == '\0';
}

} // namespace

bool WriteWholeFile(const char* path, const uint8_t* data, size_t size)
{
    // Checked before opening: an existing file is not truncated for a write that cannot succeed.
    if (IsMissing(path) || data == nullptr || size == 0)
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // Buffered bytes reach the disk at the close, so its answer counts too.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(path);
    return false;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& data)
{
    data.clear();
    if (IsMissing(path))
        return false;
    UniqueFile file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > std::numeric_limits<int32_t>::max() || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    data.resize(static_cast<size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size()) {
        data.clear();
        return false;
    }
    return true;
}
