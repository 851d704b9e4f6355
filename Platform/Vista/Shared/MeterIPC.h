// The plug-in's side of the meter block: a small machine-wide shared memory in which the system
// effect publishes its level meters as single-precision floats. The block is 72 bytes: 4 bytes the
// plug-in leaves alone, then 17 slots. The plug-in reads the levels and writes a slot back when it
// resets a value it has read; there is no lock, each slot is one aligned 32-bit value.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Handles.h"
#include "SharedSecurity.h"

class CMeterIPC
{
public:
    static constexpr uint32_t kSlotCount = 17;
    static constexpr DWORD kHeaderSize = 4;
    static constexpr DWORD kBlockSize = kHeaderSize + kSlotCount * sizeof(float);  // 72
    static constexpr const char* kBlockName = "Global\\Meter_";
    static constexpr const char* kEffectName = "OxilAudioGFX";

    CMeterIPC();
    virtual ~CMeterIPC();
    CMeterIPC(const CMeterIPC&) = delete;
    CMeterIPC& operator=(const CMeterIPC&) = delete;

    // Opens the block, or creates it zeroed when nobody has yet; true while it is mapped. A block
    // the system effect created keeps the descriptor and the values the effect gave it. Calling it
    // again while open maps nothing new; after a failure nothing is held and it may be retried.
    bool Open();
    void Close();

    // Slot access within the count; false, touching nothing, beyond it or while closed.
    bool SetValue(uint32_t slot, float value);
    bool GetValue(uint32_t slot, float& value) const;

    // For the meter reader, which reads and writes the slots itself, bounded by the count:
    // kSlotCount while open, else 0 (and no slots).
    uint32_t GetCount() const { return m_count; }
    volatile float* GetSlots() const;

private:
    UniqueMapView m_view;
    UniqueHandle m_mapping;
    uint32_t m_count;
    CSharedObjectSecurity m_security;
};
