// Every edition validator on a set read from any bytes as a tagged image: whatever the set holds,
// each one runs to its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "EditionValidators.h"
#include "OxilAudioPresetSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    COxilAudioPresetSet read;
    if (!read.ReadBinary(data, size, true))
        return 0;
    using Validator = std::string (*)(COxilAudioPresetSet&);
    const Validator validators[] = {ValidateOxilAudio3NamedSet, ValidateOxilAudio3Set, ValidateOxilAudio4Set,
                                    ValidateOxilVoicePro10Set, ValidateOxilVoicePro1Set};
    for (Validator validate : validators) {
        COxilAudioPresetSet set(read);  // the validators sort parameter lists
        validate(set);
    }
    return 0;
}
