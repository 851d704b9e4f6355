// Endpoint properties through the Windows device enumerator, and the system's text for an error.
#pragma once

#include <windows.h>

#include <wtypes.h>

#include <cstdint>
#include <string>

// The identifier of the default endpoint for the console role, in upper case; empty when there is
// none.
std::string GetDefaultEndpointId(bool capture);

// Write or read a 32-bit property of the endpoint with this identifier. On a failing step the
// error text is the system's text for its HRESULT; a value of another type reads as false with no
// error text.
bool SetEndpointPropertyDword(const char* deviceId, const PROPERTYKEY& key, uint32_t value, std::string& errorText);
bool GetEndpointPropertyDword(const char* deviceId, const PROPERTYKEY& key, uint32_t& value, std::string& errorText);

// "Error code = <code>, Error description : <the system's message>"; empty when the system has no
// message for the code.
std::string FormatWin32ErrorText(long code);
