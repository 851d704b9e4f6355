// The meter manager: meters listed in parameter order and read through the listener.
#include "MeterManager.h"

// Keeps a list of meters in which a meter's index is its position, and answers queries by that
// index with 0 or an error code. ReadFromDSP lets the listener fill all meters, then updates the
// display of those whose refresh flag is up and lowers the flag. The resets only raise that flag,
// so their effect reaches the display at the next read.
long VCMeterManager::GetMeterValue(unsigned long meterIndex, double* value, long* clipped)
{
    if (meterIndex >= m_records.size() || value == nullptr)
        return kMeterNoSuchMeter;
    const VCParamExtensionMeter* meter = m_records[meterIndex].meter;
    *value = meter->GetStateValue();
    if (clipped != nullptr)
        *clipped = meter->IsClipped() ? 1 : 0;
    return 0;
}

long VCMeterManager::GetMeterInfo(unsigned long meterIndex, VorlaMeterInfo& info)
{
    if (meterIndex >= m_records.size())
        return kMeterNoSuchMeter;
    info = m_records[meterIndex].meter->GetMeterInfo();
    return 0;
}

long VCMeterManager::ResetClip(unsigned long meterIndex)
{
    if (meterIndex >= m_records.size())
        return kMeterNoSuchMeter;
    m_records[meterIndex].meter->ResetClip();
    m_records[meterIndex].meter->SetRefresh();
    return 0;
}

long VCMeterManager::ReadFromDSP()
{
    if (m_listener == nullptr)
        return kMeterNoListener;
    // Without meters the read succeeds and the listener is not called.
    if (m_records.empty())
        return 0;
    m_listener->ReadMeters(m_records.data(), static_cast<unsigned long>(m_records.size()), m_readResets);
    for (const sMeter& record : m_records) {
        if (!record.meter->NeedsRefresh())
            continue;
        m_listener->UpdateMeterDisplay(record.index, record.meter);
        record.meter->SetRefresh(false);
    }
    return 0;
}

unsigned long VCMeterManager::GetMeterIndex(unsigned long paramIndex) const
{
    // The first match wins when several meters belong to one parameter; kNoMeter means there is
    // none.
    for (const sMeter& record : m_records)
        if (record.paramIndex == paramIndex)
            return record.index;
    return kNoMeter;
}

long VCMeterManager::SetMeterReadOffset(unsigned long meterIndex, unsigned long offset)
{
    if (meterIndex >= m_records.size())
        return kMeterNoSuchMeter;
    m_records[meterIndex].meter->SetStateOffset(static_cast<uint32_t>(offset));
    return 0;
}

void VCMeterManager::ResetAllClip()
{
    for (const sMeter& record : m_records) {
        record.meter->ResetClip();
        record.meter->SetRefresh();
    }
}

void VCMeterManager::ResetAllPeak()
{
    for (const sMeter& record : m_records) {
        record.meter->ResetPeak();
        record.meter->SetRefresh();
    }
}

void VCMeterManager::AddMeter(VCParamExtensionMeter* meter, uint32_t paramIndex)
{
    // Taken before the push, so it equals the new record's position, which the index checks
    // elsewhere rely on.
    const uint32_t index = static_cast<uint32_t>(m_records.size());
    // Meters read consecutive slots of the processing side's block unless told otherwise.
    meter->SetStateOffset(index);
    m_records.push_back(sMeter{meter, index, paramIndex});
    // One meter that resets is enough, and the flag stays up from then on. The meter must have
    // read its description before it is added, or its wish goes unnoticed.
    if (meter->DoesResetMeterState())
        m_readResets = true;
}
