// The processing model of the algorithm base. The plug-in processes no audio: these calls keep
// the model for the host and reach the algorithm's hooks.
#include "Algorithm.h"

namespace {

// The port count of a direction in the current process code; 0 without one.
unsigned long PortCount(const CProcCodeDesc* code, long direction)
{
    if (code == nullptr)
        return 0;
    switch (direction) {
    case 0:
        return code->m_totalInputs;
    case 1:
        return code->m_outputs;
    case 2:
        return code->m_sideChainInputs;
    default:
        return 0;
    }
}

} // namespace

long cALGORITHM::UpdateDSPCoefs(bool recalcAll)
{
    // Without recalcAll nothing is recalculated and the call reports 0, the same value this file
    // returns for success.
    return recalcAll ? RecalcAllSelf() : 0;
}

long cALGORITHM::ChangeSampleRate(long rate)
{
    const long result = SetSampleRate(rate);
    // A non-zero result from SetSampleRate ends the change and goes back to the caller. The hook
    // runs only after a 0.
    return result != 0 ? result : ChangeSampleRateSelf();
}

void cALGORITHM::SetBypass(short bypass)
{
    // The flag is stored before the two hooks run, so they can already read the new state from
    // m_bypassed.
    m_bypassed = bypass != 0;
    SetBypassSelf();
    SetBypassCoefsSelf();
}

void cALGORITHM::PreScanData(char* data, long count, long kind, char* a, char* b, char* c, char* d)
{
    PreScanSelf(data, count, kind, a, b, c, d);
}

long cALGORITHM::TransportChange(bool playing, bool recording, long position, long tempo)
{
    return TransportChangeSelf(playing, recording, position, tempo);
}

long cALGORITHM::SetProcessActive(long active)
{
    m_processActive = active;
    return SetProcessActiveSelf(active);
}

long cALGORITHM::RetrieveNSProcessCode(ProcessorType, EOSType, char*)
{
    return kAlgNoProcessCode;
}

long cALGORITHM::GetNSProcessSize(ProcessorType, EOSType, long* size)
{
    if (size == nullptr)
        return kAlgNoBuffer;
    *size = 0;
    return 0;
}

long cALGORITHM::GetDSPCoefs(char* buffer)
{
    if (buffer == nullptr)
        return kAlgNoBuffer;
    const unsigned long bytes = GetCoefsSize();
    // Two limits hold the loop: the coefficient count and a full size unit still free. With a unit
    // of 4 and 10 bytes, writes of 4 start at 0 and 4. At 8 the test 8 + 4 <= 10 fails.
    unsigned long position = 0;
    // The writer says how many bytes it wrote; one coefficient never takes more than a size unit.
    for (long i = 0; i < m_numCoefs && position + m_sizeUnit <= bytes; ++i) {
        const long written = m_coefWriter(0.0, buffer + position);
        if (written <= 0 || static_cast<unsigned long>(written) > m_sizeUnit)
            break;
        position += static_cast<unsigned long>(written);
    }
    return 0;
}

long cALGORITHM::GetIOPortStatus(long direction, unsigned long port, long* status)
{
    if (status == nullptr)
        return kAlgNoBuffer;
    // Ports count from 0, so with 2 inputs port 2 is refused. Without a current process code the
    // count is 0 and no port passes.
    if (port >= PortCount(m_processCodeManager.GetCurrent(), direction))
        return kAlgNoSuchPort;
    // A port that has had no status stored reads as 1.
    const auto found = m_ioPortStatus.find(std::make_pair(direction, port));
    *status = found != m_ioPortStatus.end() ? found->second : 1;
    return 0;
}

long cALGORITHM::SetIOPortStatus(long direction, unsigned long port, long status)
{
    if (port >= PortCount(m_processCodeManager.GetCurrent(), direction))
        return kAlgNoSuchPort;
    m_ioPortStatus[std::make_pair(direction, port)] = status;
    return 0;
}

long cALGORITHM::ReceiveMessage(char* message, VCFourCC kind)
{
    return ReceiveMessageSelf(message, kind);
}

long cALGORITHM::MidiProcessInput(voMIDI::VorlaMidiEvent* event)
{
    if (event == nullptr)
        return 0;
    // The hook's handled flag stays here; the caller gets just the return value.
    bool handled = false;
    return MidiProcessInputSelf(*event, handled);
}
