// MIDI events as the framework hands them to the algorithm.
#pragma once

#include <cstdint>
#include <cstring>

namespace voMIDI {

class VorlaMidiEvent
{
public:
    VorlaMidiEvent() : m_port(0), m_timeStamp(0), m_type(0), m_channel(0) { std::memset(m_data, 0, sizeof m_data); }
    // Assignment only writes the members, so it can run on the still uninitialised object.
    VorlaMidiEvent(const VorlaMidiEvent& other) { *this = other; }
    VorlaMidiEvent& operator=(const VorlaMidiEvent& other)
    {
        m_port = other.m_port;
        m_timeStamp = other.m_timeStamp;
        m_type = other.m_type;
        m_channel = other.m_channel;
        std::memcpy(m_data, other.m_data, sizeof m_data);
        return *this;
    }
    virtual ~VorlaMidiEvent() {}

    uint32_t GetTimeStamp() const { return m_timeStamp; }
    uint32_t GetMidiEventType() const { return m_type; }
    // Points into the event itself, so it is valid only while the event lives. A derived event
    // with longer data overrides this and the length together.
    virtual uint8_t* GetEventData() { return m_data; }
    // The buffer's full size, whatever the event type; unused bytes count too.
    virtual long GetEventDataLength() const { return 4; }

    uint32_t m_port;
    uint32_t m_timeStamp;
    uint32_t m_type;
    uint32_t m_channel;
    uint8_t m_data[4];
};

} // namespace voMIDI
