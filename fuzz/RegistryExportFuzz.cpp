// A registry export on any bytes, as a preset file is opened: the export's blobs and mode keys,
// and, when the text gives no set, the multi-format loader on the same bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "RegistryExport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PresetSetList sets;
    ParsePresetSets("fuzz input", data, size, sets);
    for (const auto& set : sets)
        FUZZ_CHECK(set != nullptr);
    return 0;
}
