// The preset database's roads to the system effect through the control API: a preset sent to and
// read from the running effect, and a preset set registered as the effect's default set.
#include "OxilAudioPreset.h"
#include "OxilAudioPresetSet.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

// The caller's handle, or a connection of this object's own to the render effect.
class CEffectConnection
{
public:
    explicit CEffectConnection(VORLAFX given)
        : m_own(given == nullptr ? VorlaFX_Initialize(nullptr) : nullptr), m_handle(given != nullptr ? given : m_own)
    {
    }
    ~CEffectConnection()
    {
        if (m_own != nullptr)
            VorlaFX_Uninitialize(m_own);
    }
    CEffectConnection(const CEffectConnection&) = delete;
    CEffectConnection& operator=(const CEffectConnection&) = delete;

    VORLAFX Handle() const { return m_handle; }

private:
    VORLAFX m_own;
    VORLAFX m_handle;
};

// The identifiers whose live values a preset reads, around chunk 0.
constexpr uint32_t kRenderFirst = 0, kRenderLast = 434;
constexpr uint32_t kCaptureFirst = 1000, kCaptureLast = 1254;
// Only the first 2048 bytes of chunk 0 are read; a larger chunk is not.
constexpr uint32_t kChunkArea = 2048;

// The effect that a default preset set goes to, by the kind its caller names.
const char* DefaultSetEffectName(int kind)
{
    switch (kind) {
    case 0:
    case 2:
        return "APORenderGFX";
    case 1:
        return "APOVSDRenderGFX";
    case 3:
        return "APOOVCaptureLFX";
    default:
        return nullptr;  // the control API takes no name as the render effect
    }
}

void AppendLiveParameters(VORLAFX handle, uint32_t first, uint32_t last, COxilAudioPreset& preset)
{
    for (uint32_t id = first; id <= last; ++id) {
        double value = 0.0;
        if (VorlaFX_GetParameter(handle, id, &value) == 1) {
            preset.paramIds.push_back(id);
            preset.paramValues.push_back(value);
        }
    }
}

}  // namespace

bool COxilAudioPreset::ApplyToEffect(CVorlaOxilAudioGeneric* handle) const
{
    const CEffectConnection connection(handle);
    if (connection.Handle() == nullptr)
        return false;
    bool sent = false;
    if (!paramIds.empty()) {
        VorlaFX_SetParametersArray(connection.Handle(), paramIds.data(), paramValues.data(),
                                   static_cast<uint32_t>(paramIds.size()));
        sent = true;
    }
    for (size_t i = 0; i < chunkIds.size(); ++i) {
        if (chunks[i].empty())
            continue;
        VorlaFX_SetChunk(connection.Handle(), chunkIds[i], chunks[i].data(), static_cast<uint32_t>(chunks[i].size()));
        sent = true;
    }
    return sent;
}

bool COxilAudioPreset::ReadFromEffect(CVorlaOxilAudioGeneric* handle)
{
    const CEffectConnection connection(handle);
    if (connection.Handle() == nullptr)
        return false;
    paramIds.clear();
    paramValues.clear();
    chunkIds.clear();
    chunks.clear();

    AppendLiveParameters(connection.Handle(), kRenderFirst, kRenderLast, *this);
    PresetChunk area(kChunkArea);
    uint32_t size = kChunkArea;
    if (VorlaFX_GetChunk(connection.Handle(), 0, area.data(), &size) == 1 && size > 0 && size <= kChunkArea) {
        area.resize(size);
        chunkIds.push_back(0);
        chunks.push_back(std::move(area));
    }
    AppendLiveParameters(connection.Handle(), kCaptureFirst, kCaptureLast, *this);
    return !paramIds.empty() || !chunkIds.empty();
}

bool COxilAudioPresetSet::SendDefaultToApo(int kind) const
{
    std::vector<uint8_t> image;
    if (!WriteBinary(image))
        return false;
    const VORLAFX client = VorlaFX_Initialize(DefaultSetEffectName(kind));
    if (client == nullptr)
        return false;
    const int stored = VorlaFX_Preset_SaveDefault2(client, image.data(), static_cast<uint32_t>(image.size()));
    VorlaFX_Uninitialize(client);
    return stored == 1;
}
