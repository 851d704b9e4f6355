// Both codec vendors' driver setup texts on any text (up to its first NUL byte, as the
// multi-format loader hands it over).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "OxilAudioPresetSet.h"
#include "TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = TextUpToNul(data, size);
    COxilAudioPresetSet morvane;
    morvane.ReadMrvInf(text.c_str());
    COxilAudioPresetSet volquin;
    if (volquin.ReadVolquinInf(text.c_str()))
        FUZZ_CHECK(volquin.GetPresetCount() > 0);
    return 0;
}
