// The commands of the plug-in's toolbar, as the GUI base receives them.
#pragma once

#include <list>
#include <string>

#include "VorlaTypes.h"

// Each command does nothing unless the listener takes it.
class VCSystemBarListener
{
public:
    // The trailing numbers are the virtual slots in declaration order. A new command goes after
    // the last one: put in between, it would shift the later slots and break callers built
    // separately against the old order.
    virtual void System_ExecuteAbout() {}                                  // 0
    virtual void System_ExecuteCopy() {}                                   // 1
    virtual void System_ExecuteHelp() {}                                   // 2
    virtual void System_ExecuteLoadPreset(VCPoint<short>) {}               // 3
    virtual void System_ExecuteSavePreset(VCPoint<short>) {}               // 4
    virtual void System_ExecuteNextPreset() {}                             // 5
    virtual void System_ExecutePrevPreset() {}                             // 6
    // The text is the broadcaster's caller's own string, so a listener that needs it after the
    // call keeps a copy.
    virtual void System_ExecutePluginSpecific(const std::string&) {}       // 7
    virtual void System_ExecuteUndo(unsigned short) {}                     // 8
    virtual void System_ExecuteRedo(unsigned short) {}                     // 9
    virtual void System_ExecuteSwitch() {}                                 // 10
    virtual void System_ExecuteRenameSetup() {}                            // 11
    virtual void System_ExecuteReset() {}                                  // 12

protected:
    VCSystemBarListener() {}
    // Nothing is copied because the base holds no data. A copied listener is not in any
    // broadcaster's list until it is inserted itself.
    VCSystemBarListener(const VCSystemBarListener&) {}
    VCSystemBarListener& operator=(const VCSystemBarListener&) { return *this; }
    // No destructor slot: the object that holds the listener deletes itself through another base.
    ~VCSystemBarListener() {}
};

// Hands each toolbar command to every listener, in the order they were inserted.
class VCSystemBarBroadcaster
{
public:
    VCSystemBarBroadcaster() {}
    // The copy gets its own list of the same pointers: both broadcasters then call the same
    // listeners, but a later insert into one does not reach the other.
    VCSystemBarBroadcaster(const VCSystemBarBroadcaster&) = default;
    VCSystemBarBroadcaster& operator=(const VCSystemBarBroadcaster&) = default;
    // No destructor slot: the list is released, the listeners are not.
    ~VCSystemBarBroadcaster() {}

    // The same listener inserted twice hears every command twice.
    void insert(VCSystemBarListener* listener) { m_listeners.push_back(listener); }

    // With no listeners the call does nothing. The pointers are used without a null test, so only
    // real listeners may be inserted. A listener inserted during the loop is still reached in the
    // same pass, whereas erasing the current one would invalidate the iterator.
    virtual void Broadcast_ExecuteAbout()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteAbout();
    }
    virtual void Broadcast_ExecuteCopy()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteCopy();
    }
    virtual void Broadcast_ExecuteHelp()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteHelp();
    }
    // The point goes by value, so a listener that changes its copy does not alter what the next
    // one receives.
    virtual void Broadcast_ExecuteLoadPreset(VCPoint<short> where)
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteLoadPreset(where);
    }
    virtual void Broadcast_ExecuteSavePreset(VCPoint<short> where)
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteSavePreset(where);
    }
    virtual void Broadcast_ExecuteNextPreset()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteNextPreset();
    }
    virtual void Broadcast_ExecutePrevPreset()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecutePrevPreset();
    }
    virtual void Broadcast_ExecutePluginSpecific(const std::string& command)
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecutePluginSpecific(command);
    }
    // The count is not divided among the listeners: with two of them and steps 3, each is asked
    // for 3.
    virtual void Broadcast_ExecuteUndo(unsigned short steps)
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteUndo(steps);
    }
    virtual void Broadcast_ExecuteRedo(unsigned short steps)
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteRedo(steps);
    }
    virtual void Broadcast_ExecuteSwitch()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteSwitch();
    }
    virtual void Broadcast_ExecuteRenameSetup()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteRenameSetup();
    }
    virtual void Broadcast_ExecuteReset()
    {
        for (VCSystemBarListener* l : m_listeners)
            l->System_ExecuteReset();
    }

    // There is no removal method, so a listener that dies before the broadcaster must first be
    // erased from this list; otherwise the next command calls through a dangling pointer.
    std::list<VCSystemBarListener*> m_listeners;  // not owned
};
