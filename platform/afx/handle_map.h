// Internal: the maps from handles to the C++ objects of windows, DCs, GDI
// objects and menus. Permanent entries are objects that attached a handle;
// temporary ones are made on demand for handles nobody attached and are
// dropped at idle time once their handle is no longer alive.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

namespace afx {

template <class Handle, class Object>
class HandleMap {
public:
    void SetPermanent(Handle h, Object* object) { m_permanent[h] = object; }
    void RemovePermanent(Handle h, Object* object) {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }
    Object* LookupPermanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // The temporary object for h, made by make() the first time.
    template <class Make>
    Object* Temporary(Handle h, Make make) {
        auto& slot = m_temporary[h];
        if (!slot) slot = make();
        return slot.get();
    }
    // Drops temporary objects for which dead(handle) holds, or whose handle
    // has been attached permanently since.
    void Sweep(const std::function<bool(Handle)>& dead) {
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (dead(it->first) || m_permanent.count(it->first)) it = m_temporary.erase(it);
            else ++it;
        }
    }
    std::size_t TemporaryCount() const { return m_temporary.size(); }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};

}  // namespace afx
