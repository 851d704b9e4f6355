// Endpoint kinds of the endpoint records and what each selects: the registry branch of its
// endpoints, the effect-class value of their "FxProperties" key, the value that keeps the list of
// known effect classes, and the effect classes that every list of the kind knows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kEndpointRenderLocal = 1;   // render endpoint with a pre-mix effect
constexpr uint32_t kEndpointRenderGlobal = 2;  // render endpoint with a post-mix effect
constexpr uint32_t kEndpointCapture = 3;

struct EndpointKind
{
    uint32_t kind;
    const char* branch;        // below HKEY_LOCAL_MACHINE, without the trailing separator
    const char* effectValue;   // in the endpoint's "FxProperties" key
    const char* apoListValue;  // in the maker's key of known effect classes
};

// Kinds other than the three take the last row: the render branch, the first effect value and the
// capture list.
const EndpointKind& FindEndpointKind(uint32_t kind);

// Which kinds a built-in class serves: a bit per kind 1 to 3, or every kind (also those outside
// the three); the classes for every kind are among those that IsKnownApoClsid knows.
constexpr uint8_t kApoForKind1 = 1u << kEndpointRenderLocal;
constexpr uint8_t kApoForKind2 = 1u << kEndpointRenderGlobal;
constexpr uint8_t kApoForKind3 = 1u << kEndpointCapture;
constexpr uint8_t kApoForAllKinds = 0xFF;

struct BuiltInApo
{
    const char* clsid;
    uint8_t kinds;
};

// In the order in which a list adds them.
extern const BuiltInApo kBuiltInApos[];
extern const size_t kBuiltInApoCount;

bool BuiltInApoApplies(const BuiltInApo& apo, uint32_t kind);
