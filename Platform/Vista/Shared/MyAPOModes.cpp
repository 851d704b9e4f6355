// Output and sound modes: the active pair as the endpoint key holds it, and the cache of the
// mode presets.
#include "MyAPO.h"

void CMyAPO::ReadActiveModes()
{
    uint32_t value = 0;
    if (m_live.GetDword("ActiveOutputMode", value))
        m_activeOutputMode = static_cast<int32_t>(value);
    if (m_live.GetDword("ActiveSoundMode", value))
        m_activeSoundMode = static_cast<int32_t>(value);
}

void CMyAPO::ClearPresetCache()
{
    // Each cached mode preset closes its key as it goes.
    m_modePresets.clear();
}
