// The round trip that both preset-set images must keep, whatever bytes the reader was given.
// A round trip renumbers chunks by position and drops empty ones, so the first image written
// from what was read may differ from the second; from there on, an image written from the set it
// reads is that image again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "OxilAudioPresetSet.h"

// read(set, data, size) and write(set, image) are the reader and the writer of one image.
template <typename Read, typename Write>
void CheckImageRoundTrip(const uint8_t* data, size_t size, Read read, Write write)
{
    COxilAudioPresetSet set;
    if (!read(set, data, size))
        return;
    std::vector<uint8_t> image;
    if (!write(set, image))
        return;  // a set beyond what the image can hold
    for (int trip = 0; trip < 2; ++trip) {
        COxilAudioPresetSet again;
        if (!read(again, image.data(), image.size())) {
            // Only a set without any value or non-empty chunk may be written into an image that
            // holds no preset.
            FUZZ_CHECK(again.lastError != kFileCorruptedError);
            return;
        }
        std::vector<uint8_t> next;
        FUZZ_CHECK(write(again, next));
        if (trip == 1)
            FUZZ_CHECK(next == image);
        image.swap(next);
    }
}
