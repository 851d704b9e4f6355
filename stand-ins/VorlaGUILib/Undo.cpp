// The undo manager: two bounded stacks of commands; undoing runs the command and moves it to the
// redo stack, redoing moves it back. The preset command gives a setup back its states.
#include "Undo.h"

#include "Algorithm.h"
#include "SideTable.h"

namespace voUndo {

Command::~Command() {}

namespace {

// The states each preset command gives back: the command itself holds only its algorithm and its
// setup.
voDesc::SideTable<VCUndoCommandPreset, std::vector<double>>& States()
{
    // Created on the first call, so a command built during static initialisation elsewhere still
    // finds the table ready.
    static voDesc::SideTable<VCUndoCommandPreset, std::vector<double>> states;
    return states;
}

} // namespace

// Takes a snapshot of every parameter's state in the chosen setup, in parameter order. Build the
// command before making the change it is meant to undo, because the values are read here and not
// at insertion. A null algorithm leaves nothing to record, and Execute then does nothing.
VCUndoCommandPreset::VCUndoCommandPreset(const char* name, unsigned id, cALGORITHM* algorithm, EPluginSetup setup)
    : Command(name, id), m_algorithm(algorithm), m_setup(setup)
{
    std::vector<double>& states = States().Of(this);
    if (algorithm != nullptr)
        for (const sCONTROL_PARAM& p : algorithm->m_params)
            states.push_back(p.m_state[setup == eSetupB ? 1 : 0]);
}

VCUndoCommandPreset::VCUndoCommandPreset(const VCUndoCommandPreset& other)
    : Command(other), m_algorithm(other.m_algorithm), m_setup(other.m_setup)
{
    // The states are filed under the command's address, so copying the members alone would leave
    // them behind.
    States().Copy(&other, this);
}

VCUndoCommandPreset& VCUndoCommandPreset::operator=(const VCUndoCommandPreset& other)
{
    Command::operator=(other);
    m_algorithm = other.m_algorithm;
    m_setup = other.m_setup;
    States().Copy(&other, this);
    return *this;
}

VCUndoCommandPreset::~VCUndoCommandPreset()
{
    // Without this the entry would outlive the command and could be met again by a later command
    // at the same address.
    States().Drop(this);
}

const std::vector<double>& VCUndoCommandPreset::GetStates() const
{
    // These are the values the next Execute would write. They change with each run, because
    // Execute exchanges them with the current ones.
    return States().Of(this);
}

bool VCUndoCommandPreset::IsSameType(const Command* other) const
{
    // A null pointer gives false, since the cast of null is null.
    return dynamic_cast<const VCUndoCommandPreset*>(other) != nullptr;
}

// Equal means the same algorithm object, the same setup and exactly equal states, with no
// tolerance for rounding.
bool VCUndoCommandPreset::operator==(const Command& other) const
{
    const VCUndoCommandPreset* preset = dynamic_cast<const VCUndoCommandPreset*>(&other);
    return preset != nullptr && preset->m_algorithm == m_algorithm && preset->m_setup == m_setup &&
           preset->GetStates() == GetStates();
}

// Exchanges the stored states with the current ones, so the same call serves undo and redo. With
// 0.3 stored and 0.7 in the parameter, the first run writes 0.3 and keeps 0.7; the next run writes
// 0.7 back.
void VCUndoCommandPreset::Execute()
{
    if (m_algorithm == nullptr)
        return;
    const EPluginSetup setup = m_setup == 1 ? eSetupB : eSetupA;
    const EPluginSetup active = m_algorithm->m_activeSetup;
    std::vector<double>& states = States().Of(this);
    // The parameter list may differ in length from the one recorded, so only indexes present in
    // both are touched.
    const size_t count = std::min(states.size(), m_algorithm->m_params.size());
    for (size_t i = 0; i < count; ++i) {
        sCONTROL_PARAM& p = m_algorithm->m_params[i];
        const double now = p.m_state[setup];
        if (now == states[i])
            continue;
        // The active setup goes through the algorithm's own update. The other setup is written
        // directly, and its real-world value must then be recomputed from the new state.
        if (setup == active) {
            m_algorithm->UpdateParamState(static_cast<unsigned long>(i), states[i]);
        } else {
            p.m_state[setup] = states[i];
            p.UpdateRealWorldFromState(setup);
        }
        states[i] = now;
    }
}

void VCUndoCommandPreset::SetEvents(const std::set<std::string>& events)
{
    Command::SetEvents(events);
}

VCUndoManagerAbs::~VCUndoManagerAbs() {}

VCUndoManager::VCUndoManager() : m_undoLevel(20), m_cleanCount(0), m_executing(0) {}

VCUndoManager::~VCUndoManager() {}

// Takes ownership of the command at once, so one that is turned away below is deleted rather than
// leaked. Pending events go to the next command accepted and are then cleared; a rejected command
// leaves them waiting.
void VCUndoManager::InsertCommand(VTUndoCommandType* command, EInsertToStackType where)
{
    if (command == nullptr)
        return;
    std::shared_ptr<Command> held(command);
    // Whatever a running command tries to record is dropped here; otherwise an undo could file
    // itself as a new step and clear the redo stack.
    if (m_executing != 0 || m_undoLevel <= 0)
        return;
    held->SetEvents(m_pendingEvents);
    m_pendingEvents.clear();
    std::list<std::shared_ptr<Command>>& stack = where == eInsertToRedoStack ? m_redoStack : m_undoStack;
    stack.push_back(held);
    // The oldest commands sit at the front and go first: at a level of 20, the 21st insertion
    // drops the first.
    while (stack.size() > static_cast<size_t>(m_undoLevel))
        stack.pop_front();
    // A new step makes the undone ones obsolete. An insertion into the redo stack leaves both the
    // stack and the count alone.
    if (where == eInsertToUndoStack) {
        m_redoStack.clear();
        ++m_cleanCount;
    }
}

// Runs the latest command of one stack and moves it to the other.
void VCUndoManager::RunLatest(std::list<std::shared_ptr<Command>>& from, std::list<std::shared_ptr<Command>>& to,
                              int cleanStep)
{
    if (from.empty())
        return;
    // The shared pointer keeps the command alive between leaving one stack and joining the other.
    std::shared_ptr<Command> command = from.back();
    from.pop_back();
    m_executing = 1;
    command->Execute();
    m_executing = 0;
    to.push_back(command);
    m_cleanCount += cleanStep;
}

void VCUndoManager::Undo()
{
    RunLatest(m_undoStack, m_redoStack, -1);
}

void VCUndoManager::Redo()
{
    RunLatest(m_redoStack, m_undoStack, 1);
}

bool VCUndoManager::CanUndo() const
{
    return !m_undoStack.empty();
}

bool VCUndoManager::CanRedo() const
{
    return !m_redoStack.empty();
}

uint64_t VCUndoManager::GetUndoStackSize() const
{
    return m_undoStack.size();
}

namespace {

// Counts from the latest command: with three commands, index 0 names the newest and index 2 the
// oldest. An index beyond the end gives an empty string.
std::string NameFromTop(const std::list<std::shared_ptr<Command>>& stack, unsigned index)
{
    if (index >= stack.size())
        return std::string();
    auto it = stack.rbegin();
    std::advance(it, index);
    return (*it)->getName();
}

} // namespace

std::string VCUndoManager::GetUndoCommandName(unsigned index) const
{
    return NameFromTop(m_undoStack, index);
}

uint64_t VCUndoManager::GetRedoStackSize() const
{
    return m_redoStack.size();
}

std::string VCUndoManager::GetRedoCommandName(unsigned index) const
{
    return NameFromTop(m_redoStack, index);
}

// Trims both stacks from the front, so the undo stack loses its oldest steps and the redo stack
// those that would be redone last. Level 0 empties both, and InsertCommand then discards whatever
// it is given.
void VCUndoManager::setUndoLevel(unsigned short level)
{
    m_undoLevel = level;
    while (m_undoStack.size() > level)
        m_undoStack.pop_front();
    while (m_redoStack.size() > level)
        m_redoStack.pop_front();
}

unsigned short VCUndoManager::getUndoLevel() const
{
    return static_cast<unsigned short>(m_undoLevel);
}

} // namespace voUndo
