#include "MeterIPC.h"

#include <cstdio>
#include <cstring>

CMeterIPC::CMeterIPC() : m_count(0), m_security(kMeterUseRights) {}

CMeterIPC::~CMeterIPC()
{
    Close();
}

bool CMeterIPC::Open()
{
    char name[MAX_PATH];
    std::snprintf(name, sizeof(name), "%s%s", kBlockName, kEffectName);

    bool created = false;
    if (!m_mapping) {
        m_mapping.reset(OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name));
        if (!m_mapping) {
            const HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, m_security.Attributes(), PAGE_READWRITE,
                                                      0, kBlockSize, name);
            // Someone may have created it between the two calls: then it is theirs, values and all.
            created = mapping != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
            m_mapping.reset(mapping);
        }
    }
    if (m_mapping && !m_view) {
        // A block smaller than 72 bytes, made by someone else: Windows refuses a view larger than
        // the section. Wine makes every section whole pages when it creates it, so there the view
        // maps and the slots past the section read the rest of that page; neither the view's
        // region nor the section's size (NtQuerySection answers whole pages too) could tell such a
        // block apart there.
        m_view.reset(MapViewOfFile(m_mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, kBlockSize));
        if (m_view && created)
            std::memset(m_view.get(), 0, kBlockSize);
    }
    if (m_mapping && m_view) {
        m_count = kSlotCount;
        return true;
    }
    Close();
    return false;
}

void CMeterIPC::Close()
{
    m_view.reset();
    m_mapping.reset();
    m_count = 0;
}

volatile float* CMeterIPC::GetSlots() const
{
    if (m_count == 0)
        return nullptr;
    return reinterpret_cast<volatile float*>(static_cast<BYTE*>(m_view.get()) + kHeaderSize);
}

bool CMeterIPC::SetValue(uint32_t slot, float value)
{
    if (slot >= m_count)
        return false;
    GetSlots()[slot] = value;
    return true;
}

bool CMeterIPC::GetValue(uint32_t slot, float& value) const
{
    if (slot >= m_count)
        return false;
    value = GetSlots()[slot];
    return true;
}
