/*
 * Does the arithmetic for placing, turning and projecting things in the scene. Quaternions are
 * built from an axis and an angle, combined by product, and turned by FromTRS into matrix columns;
 * matrices are then chained by product and applied to points or directions. Zero lengths and a
 * zero determinant get a fixed result instead of a division by zero.
 */
#include "scene/Math3D.h"

namespace scene {

void Vector3D::Normalize() {
    const double len = Length();
    if (len > 0) {
        X /= len;
        Y /= len;
        Z /= len;
    }
}

void Quaternion::SetRotateAboutAxis(double x, double y, double z, double radians) {
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len <= 0) {
        *this = Quaternion{};
        return;
    }
    // Dividing by len lets the axis have any length: (0, 2, 0) with a half turn gives s = 1/2, so
    // W = 0 and Y = 1.
    const double s = std::sin(radians / 2) / len;
    W = std::cos(radians / 2);
    X = x * s;
    Y = y * s;
    Z = z * s;
}

Quaternion Quaternion::Times(const Quaternion& q) const {
    return {W * q.W - X * q.X - Y * q.Y - Z * q.Z,
            W * q.X + X * q.W + Y * q.Z - Z * q.Y,
            W * q.Y - X * q.Z + Y * q.W + Z * q.X,
            W * q.Z + X * q.Y - Y * q.X + Z * q.W};
}

Vector3D Quaternion::Transform(const Vector3D& v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3D u{X, Y, Z};
    const Vector3D t = u.Cross(v).Scaled(2);
    // Holds only for a unit quaternion, since nothing here divides by its squared length.
    return v.Plus(t.Scaled(W)).Plus(u.Cross(t));
}

void Quaternion::Normalize() {
    const double len = std::sqrt(W * W + X * X + Y * Y + Z * Z);
    if (len > 0) {
        W /= len;
        X /= len;
        Y /= len;
        Z /= len;
    } else {
        *this = Quaternion{};
    }
}

Matrix4 Matrix4::FromTRS(const Vector3D& t, const Quaternion& r, const Vector3D& s) {
    Matrix4 out;
    // Each column is where a scaled unit axis lands, which puts the scale before the rotation.
    const Vector3D cx = r.Transform({1, 0, 0}).Scaled(s.X);
    const Vector3D cy = r.Transform({0, 1, 0}).Scaled(s.Y);
    const Vector3D cz = r.Transform({0, 0, 1}).Scaled(s.Z);
    out.m = {cx.X, cx.Y, cx.Z, 0, cy.X, cy.Y, cy.Z, 0, cz.X, cz.Y, cz.Z, 0, t.X, t.Y, t.Z, 1};
    return out;
}

Matrix4 Matrix4::Perspective(double fovY, double aspect, double n, double f) {
    Matrix4 p;
    const double c = 1.0 / std::tan(fovY / 2);
    // After the division by w, which is -z, z = -n becomes -1 and z = -f becomes +1; n and f must
    // differ.
    p.m = {c / aspect, 0, 0, 0, 0, c, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    return p;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector3D Matrix4::MapPoint(const Vector3D& p) const {
    return {m[0] * p.X + m[4] * p.Y + m[8] * p.Z + m[12], m[1] * p.X + m[5] * p.Y + m[9] * p.Z + m[13],
            m[2] * p.X + m[6] * p.Y + m[10] * p.Z + m[14]};
}

// Leaves out the translation, so a direction does not change when its frame is moved.
Vector3D Matrix4::MapVector(const Vector3D& v) const {
    return {m[0] * v.X + m[4] * v.Y + m[8] * v.Z, m[1] * v.X + m[5] * v.Y + m[9] * v.Z,
            m[2] * v.X + m[6] * v.Y + m[10] * v.Z};
}

Matrix4 Matrix4::AffineInverse() const {
    // Inverse of the 3x3 part by cofactors, then the translation.
    const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    Matrix4 r;
    // A flattened matrix, such as one with a zero scale, has no inverse; the caller gets the
    // identity.
    if (det == 0) return r;
    const double k = 1.0 / det;
    const double inv[9] = {A * k, -(b * i - c * h) * k, (b * f - c * e) * k,
                           B * k, (a * i - c * g) * k,  -(a * f - c * d) * k,
                           C * k, -(a * h - b * g) * k, (a * e - b * d) * k};
    // inv is row-major
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r(row, col) = inv[row * 3 + col];
    const Vector3D t{m[12], m[13], m[14]};
    // Uses the inverse 3x3 part already in r: with scale 2 and t.X = 4 the new translation is -2,
    // undoing 2x + 4.
    for (int row = 0; row < 3; ++row)
        r(row, 3) = -(r(row, 0) * t.X + r(row, 1) * t.Y + r(row, 2) * t.Z);
    return r;
}

}  // namespace scene
