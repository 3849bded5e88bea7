// CPtrArray and CUIntArray: growable arrays addressed by int index. As on
// Windows, indices are the caller's responsibility; GetAt outside the array
// is a programming error caught by the standard library's debug checks.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

namespace afx {

template <typename T>
class TypedArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return items_.empty(); }
    void SetSize(INT_PTR size) { items_.resize(static_cast<std::size_t>(size < 0 ? 0 : size)); }

    T GetAt(INT_PTR index) const { return items_[static_cast<std::size_t>(index)]; }
    void SetAt(INT_PTR index, T item) { items_[static_cast<std::size_t>(index)] = item; }
    T& ElementAt(INT_PTR index) { return items_[static_cast<std::size_t>(index)]; }
    T operator[](INT_PTR index) const { return GetAt(index); }
    T& operator[](INT_PTR index) { return ElementAt(index); }
    T* GetData() { return items_.data(); }
    const T* GetData() const { return items_.data(); }

    // Returns the index of the new element.
    INT_PTR Add(T item) {
        items_.push_back(item);
        return GetUpperBound();
    }
    // Grows the array when index lies beyond its end.
    void SetAtGrow(INT_PTR index, T item) {
        if (index >= GetSize()) SetSize(index + 1);
        SetAt(index, item);
    }
    void InsertAt(INT_PTR index, T item, INT_PTR count = 1) {
        if (index > GetSize()) SetSize(index);
        items_.insert(items_.begin() + index, static_cast<std::size_t>(count), item);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        items_.erase(items_.begin() + index, items_.begin() + index + count);
    }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<T> items_;
};

}  // namespace afx

class CPtrArray : public afx::TypedArray<void*> {};
class CUIntArray : public afx::TypedArray<UINT> {};
class CDWordArray : public afx::TypedArray<DWORD> {};
