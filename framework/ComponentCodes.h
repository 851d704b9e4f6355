// The framework's table of component codes: a host kind, a component kind and a number per
// record, closed by an end record. Plug-ins carry it; this library reads nothing of it.
#pragma once

#include <cstdint>

#include "VorlaTypes.h"

struct SComponentCode
{
    uint32_t hostType;
    uint32_t componentType;
    int32_t number;
};

inline constexpr SComponentCode kComponentCodeTable[] = {
    {VFourCCValue("****"), VFourCCValue("****"), 2},
    {VFourCCValue("****"), VFourCCValue("****"), 10},
    {VFourCCValue("****"), VFourCCValue("****"), 20},
    {VFourCCValue("****"), VFourCCValue("****"), 3},
    {VFourCCValue("raPI"), VFourCCValue("****"), 24},
    {VFourCCValue("raPI"), VFourCCValue("****"), 5},
    {VFourCCValue("raPI"), VFourCCValue("****"), 6},
    {VFourCCValue("raPI"), VFourCCValue("****"), 9},
    {VFourCCValue("raPI"), VFourCCValue("****"), 19},
    {0xFFFFFFFFu, VFourCCValue("????"), 0},  // end
};
