// The commands of the plug-in's toolbar, as the GUI base receives them.
#pragma once

#include <string>

#include "VorlaTypes.h"

// Each command does nothing unless the listener takes it.
class VCSystemBarListener
{
public:
    virtual void System_ExecuteAbout() {}                                  // 0
    virtual void System_ExecuteCopy() {}                                   // 1
    virtual void System_ExecuteHelp() {}                                   // 2
    virtual void System_ExecuteLoadPreset(VCPoint<short>) {}               // 3
    virtual void System_ExecuteSavePreset(VCPoint<short>) {}               // 4
    virtual void System_ExecuteNextPreset() {}                             // 5
    virtual void System_ExecutePrevPreset() {}                             // 6
    virtual void System_ExecutePluginSpecific(const std::string&) {}       // 7
    virtual void System_ExecuteUndo(unsigned short) {}                     // 8
    virtual void System_ExecuteRedo(unsigned short) {}                     // 9
    virtual void System_ExecuteSwitch() {}                                 // 10
    virtual void System_ExecuteRenameSetup() {}                            // 11
    virtual void System_ExecuteReset() {}                                  // 12

protected:
    VCSystemBarListener() {}
    VCSystemBarListener(const VCSystemBarListener&) {}
    VCSystemBarListener& operator=(const VCSystemBarListener&) { return *this; }
    // No destructor slot: the object that holds the listener deletes itself through another base.
    ~VCSystemBarListener() {}
};
