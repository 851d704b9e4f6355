// What the effect's installation leaves in the registry, for trying the plug-in by hand: the
// effect's factory preset set, registered as its default set through the control API (which
// stores the image, makes every mode key and reverts it to the set's values and types).
#pragma once

#include "OxilAudioPresetSet.h"

// Output modes 0 (no size) to 6 (1 to 6: small, medium, large headphones and external speakers),
// each with the sound modes 0 to 3 ("Cinema", "Music" (the default), "Gaming", "Voice"): a base
// preset with values of every effect the plug-in's pages show, and a default sub-preset that
// keeps the volume and the leveller on.
COxilAudioPresetSet FactoryPresetSet();

// False when the set cannot be registered.
bool InstallEffectKeys();
