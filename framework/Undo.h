// The undo manager and its commands. The command stacks and the undo levels are the framework
// library's; the pending events are kept inline.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "VorlaAPI.h"

class cALGORITHM;

namespace voUndo {

// Where a command goes.
enum EInsertToStackType : int
{
    eInsertToUndoStack = 0,  // a new command: the redo stack is emptied
    eInsertToRedoStack = 1,
};

// What the GUI records.
enum EUndoType : int
{
    eUndoBeginEdit = 0,  // the values before a change
    eUndoEndEdit = 1,    // the change is over: a command is made when a value differs
};

// A named undo command; Execute swaps what it holds with what stands, so the same call undoes and
// redoes it.
class VORLA_API Command
{
public:
    Command(const char* name, unsigned id) : m_name(name != nullptr ? name : ""), m_id(id) {}
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

    virtual ~Command();                                         // 0
    virtual bool IsSameType(const Command* other) const = 0;   // 1
    virtual bool operator==(const Command& other) const = 0;   // 2
    virtual void Execute() = 0;                                 // 3
    virtual void SetEvents(const std::set<std::string>& events) // 4
    {
        if (&events != &m_events)
            m_events = events;
    }

    const std::string& getName() const { return m_name; }
    unsigned& getID() { return m_id; }
    const std::set<std::string>& getEvents() const { return m_events; }

    std::string m_name;
    unsigned m_id;
    std::set<std::string> m_events;
};

typedef Command VTUndoCommandType;

// A preset's command: undoing a preset load gives the setup its values from before it.
class VORLA_API VCUndoCommandPreset : public Command
{
public:
    VCUndoCommandPreset(const char* name, unsigned id, cALGORITHM* algorithm, EPluginSetup setup);
    VCUndoCommandPreset(const VCUndoCommandPreset& other);
    VCUndoCommandPreset& operator=(const VCUndoCommandPreset& other);
    ~VCUndoCommandPreset() override;

    bool IsSameType(const Command* other) const override;   // 1
    bool operator==(const Command& other) const override;   // 2
    void Execute() override;                                 // 3
    void SetEvents(const std::set<std::string>& events) override;  // 4

    // The library's: the setup's states that Execute gives back, by parameter.
    const std::vector<double>& GetStates() const;

    cALGORITHM* m_algorithm;  // not owned
    int64_t m_setup;
};

class VORLA_API VCUndoManagerAbs
{
public:
    VCUndoManagerAbs() {}
    VCUndoManagerAbs(const VCUndoManagerAbs&) = default;
    VCUndoManagerAbs& operator=(const VCUndoManagerAbs&) = default;

    virtual ~VCUndoManagerAbs();                                                        // 0
    // Takes the command over.
    virtual void InsertCommand(VTUndoCommandType* command, EInsertToStackType where) = 0; // 1
    virtual void Undo() = 0;                                                             // 2
    virtual void Redo() = 0;                                                             // 3
    virtual bool CanUndo() const = 0;                                                    // 4
    virtual bool CanRedo() const = 0;                                                    // 5
    virtual uint64_t GetUndoStackSize() const = 0;                                       // 6
    virtual std::string GetUndoCommandName(unsigned index) const = 0;                    // 7
    virtual uint64_t GetRedoStackSize() const = 0;                                       // 8
    virtual std::string GetRedoCommandName(unsigned index) const = 0;                    // 9
    virtual void setUndoLevel(unsigned short level) = 0;                                 // 10
    virtual unsigned short getUndoLevel() const = 0;                                     // 11
    virtual void addEvent(const std::string&) {}                                         // 12
    virtual void clearEvents() {}                                                        // 13
    virtual unsigned getNumPendingEvents() const { return 1; }                           // 14
    virtual bool IsDirty() const { return false; }                                       // 15
    virtual void SetClean() {}                                                           // 16
};

typedef VCUndoManagerAbs VTUndoManagerType;

// The undo manager: two stacks of commands (the most recent last) of at most the undo level each.
// The clean count is the number of commands done since the state was last marked clean (undoing
// counts back).
class VORLA_API VCUndoManager : public VCUndoManagerAbs
{
public:
    VCUndoManager();
    // Copies share the commands with the original's stacks.
    VCUndoManager(const VCUndoManager&) = default;
    VCUndoManager& operator=(const VCUndoManager&) = default;
    ~VCUndoManager() override;

    void InsertCommand(VTUndoCommandType* command, EInsertToStackType where) override;  // 1
    void Undo() override;                                                                // 2
    void Redo() override;                                                                // 3
    bool CanUndo() const override;                                                       // 4
    bool CanRedo() const override;                                                       // 5
    uint64_t GetUndoStackSize() const override;                                          // 6
    // Index 0 is the command Undo runs next.
    std::string GetUndoCommandName(unsigned index) const override;                       // 7
    uint64_t GetRedoStackSize() const override;                                          // 8
    std::string GetRedoCommandName(unsigned index) const override;                       // 9
    void setUndoLevel(unsigned short level) override;                                    // 10
    unsigned short getUndoLevel() const override;                                        // 11
    void addEvent(const std::string& name) override { m_pendingEvents.insert(name); }   // 12
    void clearEvents() override { m_pendingEvents.clear(); }                            // 13
    unsigned getNumPendingEvents() const override { return static_cast<unsigned>(m_pendingEvents.size()); } // 14
    bool IsDirty() const override { return m_cleanCount != 0; }                         // 15
    void SetClean() override { m_cleanCount = 0; }                                       // 16

    int GetCleanCount() const { return m_cleanCount; }

    std::list<std::shared_ptr<Command>> m_undoStack;
    std::list<std::shared_ptr<Command>> m_redoStack;
    int32_t m_undoLevel;
    int32_t m_cleanCount;
    int64_t m_executing;  // 1 while a command runs (a command never records itself)
    std::set<std::string> m_pendingEvents;

private:
    void RunLatest(std::list<std::shared_ptr<Command>>& from, std::list<std::shared_ptr<Command>>& to, int cleanStep);
};

} // namespace voUndo
