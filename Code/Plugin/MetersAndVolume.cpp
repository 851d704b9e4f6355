// The output level meters, which the system effect writes into the meter block, and the system
// volume parameter, which follows the endpoint's master volume.
#include "OxilAudioMorvaneAlg.h"

#include <algorithm>
#include <cmath>

namespace {

// Slots of the meter block that the two output meters read.
constexpr unsigned long kLeftMeterSlot = 2;
constexpr unsigned long kRightMeterSlot = 3;
constexpr uint32_t kReopenIntervalMs = 500;
// A level that stays at the read-reset value this long lets the held value drop.
constexpr uint32_t kHoldMs = 600;

double dbToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

} // namespace

bool COxilAudioMorvaneAlg::OpenMeters()
{
    if (!m_meters.Open()) {
        m_metersOpen = false;
        return false;
    }
    m_meterManager.SetMeterReadOffset(m_meterManager.GetMeterIndex(PARAM_VU_OUT_L), kLeftMeterSlot);
    m_meterManager.SetMeterReadOffset(m_meterManager.GetMeterIndex(PARAM_VU_OUT_R), kRightMeterSlot);
    m_metersOpen = true;
    return true;
}

// Called at the host's meter rate: nothing here allocates, each slot is read once and the
// endpoint volume is asked at most twice a meter.
void COxilAudioMorvaneAlg::ReadMeters(VCMeterManager::sMeter* records, unsigned long count, bool resetSlots)
{
    if (!m_metersOpen || !m_viewActive) {
        const uint32_t now = GetTickCount();
        if (m_metersReopenPending && now - m_lastMeterOpenAttempt >= kReopenIntervalMs) {
            m_lastMeterOpenAttempt = now;
            m_metersReopenPending = !OpenMeters();
        }
        return;
    }
    if (records == nullptr || count == 0)
        return;

    volatile float* slots = m_meters.GetSlots();
    const uint32_t slotCount = slots != nullptr ? m_meters.GetCount() : 0;
    IAudioEndpointVolume* volume = m_systemVolume.GetEndpointVolume();
    // The meters read consecutive slots from the first one's.
    uint32_t slot = records[0].meter->GetStateOffset();
    for (unsigned long i = 0; i < count; ++i, ++slot) {
        VCParamExtensionMeter* meter = records[i].meter;
        const float resetLevel = static_cast<float>(meter->GetReadResetValue(true));
        const bool inBlock = slot < slotCount;
        // A slot beyond the block is neither read nor written: it counts as no new level.
        double level = inBlock ? slots[slot] : resetLevel;
        if (inBlock && (resetSlots || m_notSupported))
            slots[slot] = resetLevel;

        const uint32_t now = GetTickCount();
        if (static_cast<float>(level) == resetLevel) {
            if (now - m_heldValueTime >= kHoldMs)
                meter->ResetValue();
        } else {
            m_heldValueTime = now;
        }
        ReadMeterSelf(records[i].index, meter, level);

        if (m_notSupported) {
            level = 0.0;
        } else {
            BOOL muted = FALSE;
            float decibels = 0.0f;
            if (volume != nullptr && SUCCEEDED(volume->GetMute(&muted)) && muted)
                level = 0.0;
            else if (volume != nullptr && FAILED(volume->GetMasterVolumeLevel(&decibels)))
                decibels = 0.0f;
            if (!muted)
                level = std::min(level * dbToGain(decibels), 1.0);
        }
        meter->SetValueFromProcess(level);
    }
}

void COxilAudioMorvaneAlg::ResetMeters()
{
    if (!m_metersOpen)
        return;
    m_meterManager.ResetAllClip();
    m_meterManager.ResetAllPeak();
    MarkParamChanged(PARAM_VU_OUT_L);
    MarkParamChanged(PARAM_VU_OUT_R);
}

void COxilAudioMorvaneAlg::OnVolumeChanged(PAUDIO_VOLUME_NOTIFICATION_DATA)
{
    // The system's thread writes nothing of the algorithm; the window's next idle step takes it.
    if (GetCurrentThreadId() != m_windowThread.load()) {
        m_volumeChangePending.store(true);
        return;
    }
    // While the user drags the volume slider, the slider's own changes win.
    if (m_sliderDragging && !m_notSupported)
        return;
    const double percent = m_notSupported ? 100.0 : static_cast<double>(m_systemVolume.GetVolumePercent());
    sCONTROL_PARAM* p = Param(PARAM_SYSTEM_VOLUME);
    if (p == nullptr || p->m_realWorld[m_activeSetup] == percent)
        return;
    // The framework is not told, so nothing goes back to the endpoint's volume.
    p->m_realWorld[m_activeSetup] = percent;
    p->m_state[m_activeSetup] = p->RealWorldToState(percent);
    p->m_changeMark = eChangeMarkRedraw;
}
