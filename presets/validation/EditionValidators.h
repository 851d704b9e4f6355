// The validators of the product editions' preset sets: each runs every rule of its edition, in
// order, and returns the report (empty when the set passed). The set is only read, except that
// several rules sort the parameters of the presets they compare. One validation runs at a time.
#pragma once

#include <string>

#include "OxilAudioPresetSet.h"

// OxilAudio 3.x with five named presets: Movie, Music and Web on output 0, Headphones, External
// Speakers.
std::string ValidateOxilAudio3NamedSet(COxilAudioPresetSet& set);
// OxilAudio 3.x, output modes 0 to 6 with sound modes 0 to 3.
std::string ValidateOxilAudio3Set(COxilAudioPresetSet& set);
// OxilAudio 4.x, output modes 0 to 6 with sound modes 0 to 4.
std::string ValidateOxilAudio4Set(COxilAudioPresetSet& set);
// OxilVoicePro 1.0 and 1.x, output modes 0 and 1 with sound modes 0 to 2.
std::string ValidateOxilVoicePro10Set(COxilAudioPresetSet& set);
std::string ValidateOxilVoicePro1Set(COxilAudioPresetSet& set);
