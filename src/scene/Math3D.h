#pragma once
// Vectors, quaternions and affine transforms of the 3D scene.
// Conventions: right-handed coordinates, y up; a rotation by a positive
// angle about an axis turns counter-clockwise when looking down the axis
// toward the origin. a.Times(b) is the rotation that applies b first, then a.
#include <array>
#include <cmath>

namespace scene {

struct Vector3D {
    double X = 0, Y = 0, Z = 0;
    Vector3D() = default;
    Vector3D(double x, double y, double z) : X(x), Y(y), Z(z) {}

    Vector3D Minus(const Vector3D& v) const { return {X - v.X, Y - v.Y, Z - v.Z}; }
    Vector3D Plus(const Vector3D& v) const { return {X + v.X, Y + v.Y, Z + v.Z}; }
    Vector3D Scaled(double s) const { return {X * s, Y * s, Z * s}; }
    double Dot(const Vector3D& v) const { return X * v.X + Y * v.Y + Z * v.Z; }
    Vector3D Cross(const Vector3D& v) const { return {Y * v.Z - Z * v.Y, Z * v.X - X * v.Z, X * v.Y - Y * v.X}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    // In place; a zero vector stays zero.
    void Normalize();
    Vector3D operator+(const Vector3D& v) const { return Plus(v); }
    Vector3D operator-(const Vector3D& v) const { return Minus(v); }
    Vector3D operator*(double s) const { return Scaled(s); }
    bool operator==(const Vector3D&) const = default;
};

struct Quaternion {
    double W = 1, X = 0, Y = 0, Z = 0;  // identity by default

    // Turns this quaternion into the rotation by `radians` about (x, y, z).
    // A zero axis gives the identity.
    void SetRotateAboutAxis(double x, double y, double z, double radians);
    static Quaternion AboutAxis(double x, double y, double z, double radians) {
        Quaternion q;
        q.SetRotateAboutAxis(x, y, z, radians);
        return q;
    }
    // The product this * q: q is applied first.
    Quaternion Times(const Quaternion& q) const;
    Quaternion Conjugate() const { return {W, -X, -Y, -Z}; }
    Vector3D Transform(const Vector3D& v) const;
    void Normalize();
    bool operator==(const Quaternion&) const = default;
};

// Column-major 4x4 matrix of an affine transform (the layout OpenGL takes).
struct Matrix4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // translate * rotate * scale: scale applied first, translation last.
    static Matrix4 FromTRS(const Vector3D& t, const Quaternion& r, const Vector3D& s);
    static Matrix4 Perspective(double fovYRadians, double aspect, double nearZ, double farZ);
    Matrix4 operator*(const Matrix4& o) const;
    Vector3D MapPoint(const Vector3D& p) const;
    Vector3D MapVector(const Vector3D& v) const;
    // Inverse of an affine matrix (no projection part).
    Matrix4 AffineInverse() const;
    double operator()(int row, int col) const { return m[col * 4 + row]; }
    double& operator()(int row, int col) { return m[col * 4 + row]; }
};

}  // namespace scene
