// Plug-in information by selector.
#include "PluginInfo.h"

#include <string>

#include "Algorithm.h"

// Answers a few counts about a plug-in's algorithm and stores a setup name in it, by selector.
// Both calls first require an instance that holds an algorithm. A read writes one count through
// value and returns 0; an unknown selector leaves value untouched.
long GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned, long* value)
{
    if (instance == nullptr || instance->m_algorithm == nullptr)
        return kPluginInfoNoInstance;
    if (value == nullptr)
        return kAlgNoBuffer;
    const cALGORITHM& algorithm = *instance->m_algorithm;
    switch (selector) {
    case kPluginInfoNumParams:
        *value = static_cast<long>(algorithm.GetNumParams());
        return 0;
    case kPluginInfoNumMeters:
        *value = static_cast<long>(algorithm.m_meterManager.GetNumMeters());
        return 0;
    case kPluginInfoNumSetups:
        *value = kNumSetups;
        return 0;
    default:
        return kPluginInfoUnknown;
    }
}

long SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* text)
{
    if (instance == nullptr || instance->m_algorithm == nullptr)
        return kPluginInfoNoInstance;
    if (selector != kPluginInfoSetupName)
        return kPluginInfoUnknown;
    if (index > eSetupB)
        return kPluginInfoUnknown;
    // Here value is the length of text in bytes, so text needs no terminator. A null text passes
    // with length 0 and becomes an empty name.
    if (value < 0 || (text == nullptr && value != 0))
        return kAlgNoBuffer;
    instance->m_algorithm->SetSetupName(static_cast<EPluginSetup>(index),
                                        std::string(text != nullptr ? text : "", static_cast<size_t>(value)));
    return 0;
}
