// The small plug-in of the framework tests as an algorithm that the fuzz targets and the seed
// maker build on a container of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Algorithm.h"
#include "SmallPlugin.h"

class CSmallPluginAlgorithm : public cALGORITHM
{
public:
    explicit CSmallPluginAlgorithm(VTResContainerType* container) : cALGORITHM(smallplugin::Component(), container) {}
};

// The saved state's checksum: CRC-32 of every byte from offset 20, kept at offset 16.
inline void SetStateImageChecksum(std::string& image)
{
    if (image.size() < 20)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 20; i < image.size(); ++i) {
        crc ^= static_cast<unsigned char>(image[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        image[16 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}
