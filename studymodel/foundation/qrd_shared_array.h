#pragma once
// The model's one array type. Copies share a raw storage block until one of
// them changes (copy-on-write). Element lifetime is kept apart from memory: the
// block's deleter only frees memory, while a second shared object, the
// destroyer, runs the element destructors over the range it was last bound to
// when its last reference goes. The four fields, their order and their sharing
// rules cross library boundaries, so they stay exactly as they are.
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class qrd_shared_array {
public:
    typedef T value_type;
    typedef uint64_t size_type;
    typedef const T* const_iterator;

    // Frees the raw block; never runs an element destructor.
    template <typename U>
    struct checked_deleter {
        void operator()(U* block) const { ::operator delete(static_cast<void*>(block)); }
    };

    qrd_shared_array() : m_size(0), m_capacity(0) {}

    qrd_shared_array(const qrd_shared_array& other)
        : m_storage(other.m_storage),
          m_size(other.m_size),
          m_capacity(other.m_capacity),
          m_destroyer(other.m_destroyer) {}

    ~qrd_shared_array() {
        // Elements go while their memory still exists.
        m_destroyer.reset();
        m_storage.reset();
    }

    qrd_shared_array& operator=(const qrd_shared_array& source) {
        if (this == &source) return *this;
        if (source.m_storage != m_storage) {
            clear();
            m_storage = source.m_storage;
        }
        m_size = source.m_size;
        m_capacity = source.m_capacity;
        m_destroyer = source.m_destroyer;
        return *this;
    }

    size_type size() const { return m_size; }
    size_type capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    const T* data() const { return m_storage.get(); }
    // No detach: callers use it as a position for insert, not to write.
    T* data() { return m_storage.get(); }
    const T& operator[](size_type i) const { return m_storage.get()[i]; }
    const T& get(size_type i) const { return m_storage.get()[i]; }
    const_iterator begin() const { return m_storage.get(); }
    const_iterator end() const { return m_storage.get() + m_size; }

    T& operator[](size_type i) {
        detach();
        return m_storage.get()[i];
    }

    bool is_shared() const { return m_storage && m_storage.use_count() != 1; }

    void clear() {
        if (is_shared()) {
            boost::shared_ptr<char> old_destroyer;
            boost::shared_ptr<T> old_storage;
            old_destroyer.swap(m_destroyer);
            old_storage.swap(m_storage);
            m_size = 0;
            m_capacity = 0;
            old_destroyer.reset();
            old_storage.reset();
            return;
        }
        m_destroyer.reset();
        m_size = 0;
    }

    void reserve(size_type n) {
        if (n == 0 || m_capacity >= n) return;
        qrd_shared_array temp;
        temp.allocate(n);
        temp.assign(begin(), end());
        swap(temp);
    }

    void push_back(const T& x) {
        if (!is_shared() && m_size < m_capacity) {
            ::new (static_cast<void*>(m_storage.get() + m_size)) T(x);
            ++m_size;
            update_destroyer();
            return;
        }
        qrd_shared_array temp;
        temp.allocate(m_size + m_size / 2 + 1);
        T* slots = temp.m_storage.get();
        construct_range(slots, begin(), end());
        try {
            ::new (static_cast<void*>(slots + m_size)) T(x);
        } catch (...) {
            destroy_range(nullptr, slots, slots + m_size);
            throw;
        }
        temp.m_size = m_size + 1;
        temp.update_destroyer();
        // x may live in the old block: it is released only now.
        swap(temp);
    }

    void resize(size_type n) {
        if (n == m_size) {
            if (is_shared()) detach();
            return;
        }
        if (!is_shared() && n < m_size) {
            destroy_range(nullptr, m_storage.get() + n, m_storage.get() + m_size);
            m_size = n;
            update_destroyer();
            return;
        }
        if (!is_shared() && n <= m_capacity) {
            default_construct(m_storage.get() + m_size, m_storage.get() + n);
            m_size = n;
            update_destroyer();
            return;
        }
        qrd_shared_array temp;
        temp.allocate(n);
        T* slots = temp.m_storage.get();
        const size_type kept = std::min(n, m_size);
        construct_range(slots, begin(), begin() + kept);
        try {
            default_construct(slots + kept, slots + n);
        } catch (...) {
            destroy_range(nullptr, slots, slots + kept);
            throw;
        }
        temp.m_size = n;
        temp.update_destroyer();
        swap(temp);
    }

    template <typename Iterator>
    void assign(Iterator first, Iterator last) {
        const size_type count = static_cast<size_type>(std::distance(first, last));
        if (count == m_size && !is_shared()) {
            std::copy(first, last, m_storage.get());
            return;
        }
        clear();
        reserve(count);
        construct_range(m_storage.get(), first, last);
        m_size = count;
        update_destroyer();
    }

    void detach() {
        if (!is_shared()) return;
        boost::shared_ptr<T> old_storage;
        boost::shared_ptr<char> old_destroyer;
        old_storage.swap(m_storage);
        old_destroyer.swap(m_destroyer);
        const T* old_first = old_storage.get();
        const size_type old_size = m_size;
        m_size = 0;
        m_capacity = 0;
        old_destroyer.reset();
        assign(old_first, old_first + old_size);
        old_storage.reset();
    }

    template <typename Iterator>
    void insert(const T* position, Iterator first, Iterator last) {
        const size_type index = static_cast<size_type>(position - m_storage.get());
        detach();
        const size_type count = static_cast<size_type>(std::distance(first, last));
        const size_type old_size = m_size;
        const size_type new_size = old_size + count;
        if (m_capacity < new_size) reserve(old_size + std::max(count, old_size / 2));
        T* slots = m_storage.get();
        default_construct(slots + old_size, slots + new_size);
        m_size = new_size;
        update_destroyer();
        std::copy_backward(slots + index, slots + old_size, slots + new_size);
        std::copy(first, last, slots + index);
    }

    void swap(qrd_shared_array& other) {
        m_storage.swap(other.m_storage);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        m_destroyer.swap(other.m_destroyer);
    }

    static void destroy_range(char* /*ignored*/, T* first, T* last) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (; first != last; ++first) first->~T();
        }
    }

private:
    // Element types with a destroyer: every class or struct, none of the
    // built-in numbers, enumerations, bool or char.
    static constexpr bool kHasDestroyer = std::is_class_v<T> || std::is_union_v<T>;

    // Counts come from files (archives, map counts): a byte size that does not
    // fit is refused as a failed allocation, before anything is built.
    void allocate(size_type n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
        T* block = static_cast<T*>(::operator new(static_cast<std::size_t>(n) * sizeof(T)));
        m_storage = boost::shared_ptr<T>(block, checked_deleter<T>());
        m_capacity = n;
    }

    void update_destroyer() {
        if constexpr (kHasDestroyer) {
            if (!m_storage) return;  // nothing to destroy without a block
            T* first = m_storage.get();
            boost::function<void(char*)> fn =
                boost::bind(&qrd_shared_array::destroy_range, boost::placeholders::_1, first,
                            first + m_size);
            if (m_destroyer) {
                *boost::get_deleter<boost::function<void(char*)>>(m_destroyer) = fn;
            } else {
                m_destroyer = boost::shared_ptr<char>(
                    reinterpret_cast<char*>(~static_cast<std::uintptr_t>(0)), fn);
            }
        }
    }

    // Copy-constructs [first, last) into raw slots; on a throwing copy the
    // slots built so far are destroyed again.
    template <typename Iterator>
    static void construct_range(T* slots, Iterator first, Iterator last) {
        T* next = slots;
        try {
            for (; first != last; ++first, ++next) ::new (static_cast<void*>(next)) T(*first);
        } catch (...) {
            destroy_range(nullptr, slots, next);
            throw;
        }
    }

    // New elements are value-initialised: numbers and records start at zero.
    static void default_construct(T* first, T* last) {
        T* next = first;
        try {
            for (; next != last; ++next) ::new (static_cast<void*>(next)) T();
        } catch (...) {
            destroy_range(nullptr, first, next);
            throw;
        }
    }

    boost::shared_ptr<T> m_storage;
    size_type m_size;
    size_type m_capacity;
    boost::shared_ptr<char> m_destroyer;
};
