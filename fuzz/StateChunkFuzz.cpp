// The saved state a host hands back (the chunk and the setup buffers) on any bytes, as they come
// and with their checksum made right, so that the fuzzer reaches the entries behind it. An image
// is taken whole or not at all, and the state it leaves saves into an image that loads again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "SmallPluginAlgorithm.h"

namespace {

struct Snapshot
{
    std::vector<double> values;

    explicit Snapshot(const cALGORITHM& a)
    {
        for (const sCONTROL_PARAM& p : a.m_params)
            for (int s = 0; s < kNumSetups; ++s) {
                values.push_back(p.m_state[s]);
                values.push_back(p.m_realWorld[s]);
            }
    }
    // Puts the values back, so that each input starts from the same state.
    void Restore(cALGORITHM& a) const
    {
        size_t at = 0;
        for (sCONTROL_PARAM& p : a.m_params)
            for (int s = 0; s < kNumSetups; ++s) {
                p.m_state[s] = values[at++];
                p.m_realWorld[s] = values[at++];
            }
    }
    bool operator==(const Snapshot& other) const
    {
        return values.size() == other.values.size() &&
               std::memcmp(values.data(), other.values.data(), values.size() * sizeof(double)) == 0;
    }
};

// Applies the image one way; a refusal leaves every value as it was.
void Apply(CSmallPluginAlgorithm& algorithm, std::string image, int way)
{
    const Snapshot before(algorithm);
    long result = 0;
    if (way == 0) {
        result = algorithm.SetChunk(0, image.empty() ? nullptr : &image[0], image.size());
    } else {
        // Setup buffers come as longs.
        std::vector<long> buffer(image.size() / sizeof(long) + 1);
        std::memcpy(buffer.data(), image.data(), image.size());
        const VCFourCC code(way == 1 ? VFourCCValue("setA") : VFourCCValue("setB"));
        result = algorithm.LoadSetupFromBuffer(buffer.data(), code,
                                               static_cast<long>(image.size()));
    }
    if (result != 0) {
        FUZZ_CHECK(Snapshot(algorithm) == before);
        return;
    }
    std::string saved;
    FUZZ_CHECK(algorithm.GetChunk(0, saved, false) == 0);
    FUZZ_CHECK(algorithm.SetChunk(0, &saved[0], saved.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One algorithm for every input: reading its descriptions would take most of each run.
    static const std::unique_ptr<VTResContainerType> container = smallplugin::Container();
    static CSmallPluginAlgorithm algorithm(container.get());
    static const Snapshot initial(algorithm);
    initial.Restore(algorithm);
    const std::string image(reinterpret_cast<const char*>(data), size);
    std::string checked = image;
    SetStateImageChecksum(checked);
    for (int way = 0; way < 3; ++way) {
        Apply(algorithm, image, way);
        Apply(algorithm, checked, way);
    }
    return 0;
}
