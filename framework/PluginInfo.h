// Information about a plug-in instance that the host asks for, or gives, by selector.
#pragma once

#include "PluginInstance.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"

// Selectors (four characters) and the result of an unknown one.
enum : unsigned
{
    kPluginInfoNumParams = VFourCCValue("nprm"),  // the number of parameters
    kPluginInfoNumMeters = VFourCCValue("nmtr"),  // the number of meters
    kPluginInfoNumSetups = VFourCCValue("nset"),  // the number of setups (2)
    kPluginInfoSetupName = VFourCCValue("snam"),  // set only: index = setup, value = length of the text
};
enum : long
{
    kPluginInfoUnknown = -2501,
    kPluginInfoNoInstance = -2502,
};

// The value of the selector's index-th item. 0 on success.
VORLA_API long GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long* value);
// Gives the instance the selector's index-th item: a number, or a text of `value` bytes.
VORLA_API long SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* text);
