// The tagged image reader on any bytes, and the round trip of what it reads (ImageRoundTrip.h).
#include "ImageRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckImageRoundTrip(
        data, size,
        [](COxilAudioPresetSet& set, const uint8_t* bytes, size_t length) { return set.ReadBinary(bytes, length, true); },
        [](const COxilAudioPresetSet& set, std::vector<uint8_t>& image) { return set.WriteBinary(image); });
    return 0;
}
