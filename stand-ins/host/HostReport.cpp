/*
 * Gathers what changed between two host steps and formats it as indented lines. Start takes the
 * baselines of the registry and the log, and WatchParams those of the parameters; each Collect
 * compares the present state with them and then moves them forward, so a change is reported once.
 * Registry data is compared as the text ValueText makes of it, parameters as raw doubles. The
 * trace lines come from the collector's own thread, everything else is read on the caller's.
 */
#include "HostReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Ten significant digits: 0.5 prints as "0.5", and a third as "0.3333333333".
std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A value as a person reads it: DWORDs as signed numbers (modes may be -1), 8-byte binaries as the
// doubles the effect stores, other binaries by their size and a digest, so that a change shows.
std::string ValueText(DWORD type, const std::vector<uint8_t>& data)
{
    char text[64];
    // Each numeric case also checks the size, so the copy never reads past the data; a DWORD value
    // with another length falls through to the digest. The bytes FF FF FF FF print as -1.
    if (type == REG_DWORD && data.size() == 4) {
        int32_t value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        return std::to_string(value);
    }
    if (type == REG_QWORD && data.size() == 8) {
        uint64_t value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        return std::to_string(value);
    }
    if (type == REG_BINARY && data.size() == 8) {
        double value = 0.0;
        std::memcpy(&value, data.data(), sizeof value);
        return Number(value);
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string value(data.begin(), data.end());
        // Stored strings usually carry their terminator; the text ends at the first one, or at the
        // end of the data when there is none.
        value = value.substr(0, value.find('\0'));
        return "\"" + value + "\"";
    }
    // The size goes with the digest, so empty data shows as "0 bytes #811c9dc5".
    uint32_t digest = 2166136261u;  // FNV-1a
    for (uint8_t byte : data)
        digest = (digest ^ byte) * 16777619u;
    std::snprintf(text, sizeof text, "%zu bytes #%08" PRIx32, data.size(), digest);
    return text;
}

// Walks the key depth first. path is the full path used for opening, while shown is the part below
// the watched key that goes into the names: value V in sub-key C is stored as "C\V". A key that
// cannot be opened adds nothing, so one created later appears as new values.
void ReadKeyInto(const std::string& path, const std::string& shown, std::map<std::string, std::string>& values)
{
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        key.release();
        return;
    }
    DWORD longestName = 0, longestData = 0, longestSubKey = 0;
    if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, &longestSubKey, nullptr, nullptr, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The reported name length leaves out the terminator, hence the extra character; the data
    // length is in bytes already.
    std::vector<char> name(longestName + 1);
    std::vector<uint8_t> data(longestData);
    for (DWORD index = 0;; ++index) {
        // The call overwrites both lengths with those of the value it read, so they are set back
        // to the full capacity for each index.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueA(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        const std::string valueName(name.data(), nameLength);
        values[shown + (valueName.empty() ? "(default)" : valueName)] =
            ValueText(type, std::vector<uint8_t>(data.begin(), data.begin() + size));
    }
    std::vector<char> subKey(longestSubKey + 1);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(subKey.size());
        if (RegEnumKeyExA(key.get(), index, subKey.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::string child(subKey.data(), length);
        ReadKeyInto(path + "\\" + child, shown + child + "\\", values);
    }
}

} // namespace

bool HostReport::Start(std::string& error)
{
    if (m_options.traces && !m_traces.Start(error))
        return false;
    if (!m_options.watchKey.empty())
        m_key = ReadKey();
    if (!m_options.peerLog.empty())
        NewLogLines();  // what the log holds already is not news
    return true;
}

// Calls state once for every index below the number of names. The function is kept and called
// again by each Collect, so whatever it refers to must live as long as it may be collected from.
void HostReport::WatchParams(std::vector<std::string> names, std::function<double(unsigned long)> state)
{
    m_paramNames = std::move(names);
    m_paramState = std::move(state);
    m_states.clear();
    for (unsigned long index = 0; index < m_paramNames.size(); ++index)
        m_states.push_back(m_paramState(index));
}

// Parameters are read before the traces are taken, so trace lines written while reading them
// belong to this same report.
std::vector<std::string> HostReport::Collect()
{
    std::vector<std::string> lines;
    if (m_options.params && m_paramState) {
        for (unsigned long index = 0; index < m_states.size(); ++index) {
            const double now = m_paramState(index);
            if (now == m_states[index])
                continue;
            lines.push_back("  param " + m_paramNames[index] + " (" + std::to_string(index) +
                            "): " + Number(m_states[index]) + " -> " + Number(now));
            m_states[index] = now;
        }
    }
    if (m_options.traces) {
        for (const std::string& line : m_traces.Take())
            lines.push_back("  trace " + line);
    }
    if (!m_options.peerLog.empty()) {
        for (const std::string& line : NewLogLines())
            lines.push_back("  peer  " + line);
    }
    if (!m_options.watchKey.empty()) {
        // Two passes are needed: the first, over the new snapshot, finds added and changed values,
        // the second, over the old one, finds those that are gone. Both run in name order, as the
        // map is sorted.
        const Snapshot now = ReadKey();
        for (const auto& [name, value] : now) {
            const auto before = m_key.find(name);
            if (before == m_key.end())
                lines.push_back("  key   " + name + " = " + value + " (new)");
            else if (before->second != value)
                lines.push_back("  key   " + name + " = " + value + " (was " + before->second + ")");
        }
        for (const auto& [name, value] : m_key) {
            if (now.find(name) == now.end())
                lines.push_back("  key   " + name + " removed (was " + value + ")");
        }
        m_key = now;
    }
    return lines;
}

HostReport::Snapshot HostReport::ReadKey() const
{
    Snapshot values;
    ReadKeyInto(m_options.watchKey, "", values);
    return values;
}

// The complete lines written since the last read; a line still being written waits for the next.
std::vector<std::string> HostReport::NewLogLines()
{
    std::vector<std::string> lines;
    // Opened anew for each read, with all sharing allowed, so that the writer can go on appending
    // meanwhile. A log that does not exist yet, or has not grown past the offset, gives no lines.
    UniqueFileHandle file(CreateFileA(m_options.peerLog.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) <= m_logOffset)
        return lines;
    LARGE_INTEGER at = {};
    at.QuadPart = static_cast<LONGLONG>(m_logOffset);
    if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN))
        return lines;
    std::string text(static_cast<size_t>(size.QuadPart - at.QuadPart), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &read, nullptr))
        return lines;
    text.resize(read);
    const size_t complete = text.rfind('\n');
    if (complete == std::string::npos)
        return lines;
    // Only text up to the last line break counts as read. From offset 0, "a\r\nbc" gives the line
    // "a" and moves the offset to 3; "bc" is read again once its line break is there.
    m_logOffset += complete + 1;
    size_t start = 0;
    // A line break is known to stand at complete, so each find succeeds, and the last one moves
    // start just past it and ends the loop.
    while (start <= complete) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
