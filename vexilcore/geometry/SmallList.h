#pragma once
// A list of a few values held in place, moving to the heap only past N: the
// intersectors' results, built many times per face pair, mostly have one or
// two entries.
#include <cstddef>
#include <vector>

template <class T, size_t N>
class SmallList {
public:
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() { return spilled ? spill.data() : own; }
    const T* data() const { return spilled ? spill.data() : own; }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }

    void clear() {
        count = 0;
        spill.clear();
    }
    void push_back(const T& v) {
        if (!spilled && count == N) {
            spill.assign(own, own + N);
            spilled = true;
        }
        if (spilled)
            spill.push_back(v);
        else
            own[count] = v;
        ++count;
    }
    void assign(const T* first, const T* last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }

private:
    T own[N]{};
    std::vector<T> spill;
    size_t count = 0;
    bool spilled = false;
};
