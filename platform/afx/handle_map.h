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
    void SetPermanent(Handle h, Object* object) { permanent_[h] = object; }
    void RemovePermanent(Handle h, Object* object) {
        auto it = permanent_.find(h);
        if (it != permanent_.end() && it->second == object) permanent_.erase(it);
    }
    Object* LookupPermanent(Handle h) const {
        auto it = permanent_.find(h);
        return it == permanent_.end() ? nullptr : it->second;
    }
    // The temporary object for h, made by make() the first time.
    template <class Make>
    Object* Temporary(Handle h, Make make) {
        auto& slot = temporary_[h];
        if (!slot) slot = make();
        return slot.get();
    }
    // Drops temporary objects for which dead(handle) holds, or whose handle
    // has been attached permanently since.
    void Sweep(const std::function<bool(Handle)>& dead) {
        for (auto it = temporary_.begin(); it != temporary_.end();) {
            if (dead(it->first) || permanent_.count(it->first)) it = temporary_.erase(it);
            else ++it;
        }
    }
    std::size_t TemporaryCount() const { return temporary_.size(); }

private:
    std::unordered_map<Handle, Object*> permanent_;
    std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
};

}  // namespace afx
