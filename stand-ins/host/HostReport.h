// What the plug-in did besides answering the host's calls, gathered between two steps: the
// parameters whose state changed, its trace lines, the lines the effect's stand-in logged, and the
// registry values that changed below a key.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DebugOutputCollector.h"

struct ReportOptions
{
    bool params = false;   // the parameters whose state changed
    bool traces = false;   // the plug-in's debugger output
    std::string peerLog;   // a log file whose new lines are shown
    std::string watchKey;  // a key below HKEY_LOCAL_MACHINE, shown with its sub-keys
    bool Any() const { return params || traces || !peerLog.empty() || !watchKey.empty(); }
};

class HostReport
{
public:
    explicit HostReport(const ReportOptions& options) : m_options(options) {}

    // Takes the registry's and the log's state as they are now; false with the reason when the
    // trace listener cannot run.
    bool Start(std::string& error);
    // The parameters by index with their names, and how their states are read; their states now
    // are the ones later changes are measured from.
    void WatchParams(std::vector<std::string> names, std::function<double(unsigned long)> state);
    // What changed since the last call (or since Start), one line each, indented, in the order
    // parameters, traces, log lines, registry values.
    std::vector<std::string> Collect();

private:
    using Snapshot = std::map<std::string, std::string>;  // "sub-key\\value" -> the value as text

    Snapshot ReadKey() const;
    std::vector<std::string> NewLogLines();

    ReportOptions m_options;
    DebugOutputCollector m_traces;
    std::vector<std::string> m_paramNames;
    std::function<double(unsigned long)> m_paramState;
    std::vector<double> m_states;
    Snapshot m_key;
    unsigned long long m_logOffset = 0;
};
