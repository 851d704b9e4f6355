/*
 * Turns a "RATE:VALUES" text into a pattern and publishes it in the meter block. Start writes once
 * on the caller's thread, and a rate above 0 adds a thread that repeats Write until Stop. The
 * first write comes before the thread exists, so m_step needs no lock.
 */
#include "PeerMeters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseMeterPattern(const std::string& text, MeterPattern& pattern)
{
    const size_t colon = text.find(':');
    // strtoul would wrap a leading minus to a large number and read an empty rate as 0, so both
    // are refused first.
    if (colon == std::string::npos || colon == 0 || text[0] == '-')
        return false;
    const std::string rate = text.substr(0, colon);
    char* end = nullptr;
    const unsigned long writes = std::strtoul(rate.c_str(), &end, 10);
    if (*end != '\0' || writes > kMaxMeterWritesPerSecond)
        return false;

    MeterPattern parsed;
    parsed.writesPerSecond = static_cast<DWORD>(writes);
    const std::string values = text.substr(colon + 1);
    if (values == "ramp") {
        parsed.ramp = true;
    } else {
        size_t start = 0;
        for (;;) {
            const size_t comma = values.find(',', start);
            const std::string item = values.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            errno = 0;
            const float value = std::strtof(item.c_str(), &end);
            // An empty item covers "1,,2", a trailing comma and no values at all; the count is
            // tested before the push, so one value too many fails.
            if (item.empty() || *end != '\0' || errno != 0 || !std::isfinite(value) ||
                parsed.values.size() == CMeterIPC::kSlotCount)
                return false;
            parsed.values.push_back(value);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    pattern = parsed;
    return true;
}

bool CPeerMeters::Start(const MeterPattern& pattern)
{
    m_pattern = pattern;
    m_step = 0;
    // The effect creates the block with the same descriptor as the plug-in when it comes first.
    if (!m_block.Open())
        return false;
    Write();
    if (m_pattern.writesPerSecond == 0)
        return true;
    m_stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (m_stopEvent)
        m_thread.reset(CreateThread(nullptr, 0, &CPeerMeters::PublishProc, this, 0, nullptr));
    return m_thread.valid();
}

void CPeerMeters::Stop()
{
    if (m_thread) {
        // The thread must be gone before the event it waits on and the block it writes to are
        // closed.
        SetEvent(m_stopEvent.get());
        WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    m_stopEvent.reset();
    m_block.Close();
}

void CPeerMeters::Write()
{
    if (m_pattern.ramp) {
        // Rounding 1 / 0.05 gives 20, plus one for 0.0 itself: steps 0 to 20 give 0.0 to 1.0, and
        // step 21 is 0.0 again.
        const unsigned steps = static_cast<unsigned>(std::lround(1.0f / kRampStep)) + 1;
        const float level = static_cast<float>(m_step % steps) * kRampStep;
        for (uint32_t slot = 0; slot < CMeterIPC::kSlotCount; ++slot)
            m_block.SetValue(slot, level);
        ++m_step;
        return;
    }
    for (size_t slot = 0; slot < m_pattern.values.size(); ++slot)
        m_block.SetValue(static_cast<uint32_t>(slot), m_pattern.values[slot]);
}

DWORD WINAPI CPeerMeters::PublishProc(void* argument)
{
    auto* meters = static_cast<CPeerMeters*>(argument);
    // Start returns early for rate 0, so this never divides by zero; a rate of 30 gives 33 ms.
    const DWORD intervalMs = 1000 / meters->m_pattern.writesPerSecond;
    while (WaitForSingleObject(meters->m_stopEvent.get(), intervalMs) == WAIT_TIMEOUT)
        meters->Write();
    return 0;
}
