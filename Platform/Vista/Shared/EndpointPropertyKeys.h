// The endpoint properties that the endpoint records and the endpoint properties read. Declared by
// the platform headers but in no import library, so defined here.
#pragma once

#include <windows.h>

#include <wtypes.h>

// {1DA5D803-D492-4EDD-8C23-E0C0FFEE7F0E},4: the endpoint's GUID, the name of its registry key.
constexpr PROPERTYKEY kPKeyAudioEndpointGuid = {
    {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 4};
// {1DA5D803-D492-4EDD-8C23-E0C0FFEE7F0E},0: the form factor (1 for speakers).
constexpr PROPERTYKEY kPKeyAudioEndpointFormFactor = {
    {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 0};
// {F19F064D-082C-4E27-BC73-6882A1BB8E4C},0: the engine's device format.
constexpr PROPERTYKEY kPKeyAudioEngineDeviceFormat = {
    {0xF19F064D, 0x082C, 0x4E27, {0xBC, 0x73, 0x68, 0x82, 0xA1, 0xBB, 0x8E, 0x4C}}, 0};
// {A4A2C5A8-D979-4939-B4D5-AA85D6F08162},0: a speaker endpoint of interest answers 16 here.
constexpr PROPERTYKEY kPKeySpeakerSelector = {
    {0xA4A2C5A8, 0xD979, 0x4939, {0xB4, 0xD5, 0xAA, 0x85, 0xD6, 0xF0, 0x81, 0x62}}, 0};
