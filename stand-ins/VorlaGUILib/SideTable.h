// What the library keeps beside the objects whose fields it shares with the program: one value
// per object, made when it is first asked for and dropped with the object (its destructor drops
// it, its copy constructor and assignment copy it).
#pragma once

#include <map>
#include <mutex>

namespace voDesc {

template <class Object, class Value>
class SideTable
{
public:
    // The object's value. It stays where it is until the object drops it, so the object may keep
    // using it without the lock.
    Value& Of(const Object* object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_values[object];
    }

    void Copy(const Object* from, const Object* to)
    {
        if (from == to)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        m_values[to] = m_values[from];
    }

    void Drop(const Object* object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_values.erase(object);
    }

private:
    std::mutex m_lock;
    std::map<const Object*, Value> m_values;
};

} // namespace voDesc
