/*
 * Small containers that gather results during a core call, and a keeper that releases a core array
 * at the end of its scope. The collectors store entity pointers without owning them, so destroying
 * a list leaves its entities alone.
 */
#pragma once
// Temporary collectors of the core, used inside single calls.
#include <vector>

class kxEnt_w;

class kxEntityList_c {
public:
    void add(kxEnt_w* entity) { items_.push_back(entity); }
    int count() const { return static_cast<int>(items_.size()); }
    // An index outside the list throws std::out_of_range, negative ones included, since they turn
    // into huge unsigned values.
    kxEnt_w* operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<kxEnt_w*> items_;
};

class kxEntityArray_c {
public:
    void add(kxEnt_w* entity) { items_.push_back(entity); }
    int size() const { return static_cast<int>(items_.size()); }
    kxEnt_w* operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<kxEnt_w*> items_;
};

class kxRealList_c {
public:
    void add(double value) { items_.push_back(value); }
    int count() const { return static_cast<int>(items_.size()); }
    double operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<double> items_;
};

// Holds an array the core allocated and frees it when the keeper goes.
template <class T>
class kxArrayKeeper_c {
public:
    kxArrayKeeper_c() = default;
    ~kxArrayKeeper_c();
    // Copying is barred because two keepers would free the same array.
    kxArrayKeeper_c(const kxArrayKeeper_c&) = delete;
    kxArrayKeeper_c& operator=(const kxArrayKeeper_c&) = delete;

    // Pass this where the core expects an output pointer. Filling it a second time loses the first
    // array without freeing it.
    T** slot() { return &array_; }
    T* get() const { return array_; }

private:
    T* array_ = nullptr;
};

void kx_MemoryFree(void* block);

template <class T>
kxArrayKeeper_c<T>::~kxArrayKeeper_c() {
    // Runs with null when the slot was never filled.
    kx_MemoryFree(array_);
}
