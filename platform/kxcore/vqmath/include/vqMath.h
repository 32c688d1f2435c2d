#pragma once
// Math objects of the host: points, vectors and unit vectors in space, points
// in a parameter plane. Plain value types.

namespace vqmath::detail {

// The three components the space types share; each type keeps its own name
// and default value.
class Xyz {
public:
    double x() const { return v_[0]; }
    double y() const { return v_[1]; }
    double z() const { return v_[2]; }
    double operator[](int i) const { return v_[i]; }
    void set(double x, double y, double z);
    // Copies the three components into a caller's array.
    void get(double xyz[3]) const;

protected:
    Xyz() = default;
    Xyz(double x, double y, double z) : v_{x, y, z} {}
    explicit Xyz(const double xyz[3]) : v_{xyz[0], xyz[1], xyz[2]} {}

private:
    double v_[3] = {0.0, 0.0, 0.0};
};

}  // namespace vqmath::detail

class vqPoint_c : public vqmath::detail::Xyz {
public:
    vqPoint_c() = default;
    vqPoint_c(double x, double y, double z) : Xyz(x, y, z) {}
    explicit vqPoint_c(const double xyz[3]) : Xyz(xyz) {}
};

class vqVector_c : public vqmath::detail::Xyz {
public:
    vqVector_c() = default;
    vqVector_c(double x, double y, double z) : Xyz(x, y, z) {}
    explicit vqVector_c(const double xyz[3]) : Xyz(xyz) {}
};

// A direction. The components are kept as given: the callers hand over unit
// values, and keeping them lets a caller see exactly what it passed.
class vqUnitVector_c : public vqmath::detail::Xyz {
public:
    vqUnitVector_c() : Xyz(0.0, 0.0, 1.0) {}
    vqUnitVector_c(double x, double y, double z) : Xyz(x, y, z) {}
    explicit vqUnitVector_c(const double xyz[3]) : Xyz(xyz) {}
};

class vq2DPoint_c {
public:
    vq2DPoint_c() = default;
    vq2DPoint_c(double u, double v) : v_{u, v} {}

    double u() const { return v_[0]; }
    double v() const { return v_[1]; }
    double x() const { return v_[0]; }
    double y() const { return v_[1]; }
    void set(double u, double v);

private:
    double v_[2] = {0.0, 0.0};
};
