#pragma once
// Axis-aligned boxes in double. A box is empty when a minimum exceeds its
// maximum (or a bound is NaN).
#include <cstddef>
#include <vector>

#include "geometry/Vector3d.h"

struct Box2d {
    double xmin = 1.0, ymin = 1.0, xmax = -1.0, ymax = -1.0;

    bool IsEmpty() const { return !(xmin <= xmax && ymax >= ymin); }
    // Grows to contain other; an empty other changes nothing.
    Box2d& Unite(const Box2d& other);

    // Union of the edges' cached boxes in list order, starting from the first
    // edge's box; an empty list gives the empty box. Takes any list of edge
    // pointers whose GetBox() hands out the edge's Box2d pointer (the 2D edge
    // family), so the box code needs no edge header.
    template <class EdgeList>
    static Box2d& OfEdges(Box2d& out, const EdgeList& edges) {
        out = Box2d{};
        bool first = true;
        for (const auto& edge : edges) {
            const Box2d* box = edge->GetBox();
            if (first) {
                out = *box;
                first = false;
            } else {
                out.Unite(*box);
            }
        }
        return out;
    }
};

// A curve's cached box, held in place so that building it allocates
// nothing: it reads like an owning pointer, null until the box is set.
class BoxSlot {
public:
    explicit operator bool() const { return built; }
    Box2d* get() { return built ? &value : nullptr; }
    const Box2d* get() const { return built ? &value : nullptr; }
    Box2d& operator*() { return value; }
    const Box2d& operator*() const { return value; }
    Box2d* operator->() { return &value; }
    const Box2d* operator->() const { return &value; }
    BoxSlot& operator=(const Box2d& b) {
        value = b;
        built = true;
        return *this;
    }
    void reset() { built = false; }
    friend bool operator==(const BoxSlot& s, std::nullptr_t) { return !s.built; }

private:
    Box2d value;
    bool built = false;
};

struct Box3d {
    double xmin = 1.0, ymin = 1.0, zmin = 1.0, xmax = -1.0, ymax = -1.0, zmax = -1.0;

    bool IsEmpty() const { return !(xmin <= xmax && ymax >= ymin && zmax >= zmin); }
    Box3d& Extend(const Point3d& p);
};
