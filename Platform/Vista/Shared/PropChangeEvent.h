// What the endpoint properties tell a listener that follows the endpoint's devices: a property of a
// device changed, or a device's state did. Both do nothing unless a listener overrides them.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

class CPropChangeEvent
{
public:
    virtual void OnPropertyValueChanged(LPCWSTR /*deviceId*/, const PROPERTYKEY& /*key*/) {}  // 0
    virtual void OnDeviceStateChanged(LPCWSTR /*deviceId*/, DWORD /*newState*/) {}           // 1

protected:
    // Listeners are never deleted through this interface.
    ~CPropChangeEvent() = default;
};
