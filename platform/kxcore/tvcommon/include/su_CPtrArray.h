#pragma once
#include <vector>

// The host's common pointer array. Collectors derive from it and are destroyed
// through its destructor.
class su_CPtrArray {
public:
    su_CPtrArray();
    virtual ~su_CPtrArray();
    su_CPtrArray(const su_CPtrArray&) = delete;
    su_CPtrArray& operator=(const su_CPtrArray&) = delete;

    int GetSize() const;
    void* GetAt(int i) const;
    int Add(void* item);
    void RemoveAll();

private:
    std::vector<void*> items_;
};
