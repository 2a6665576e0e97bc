/*
 * Plain value types for positions, areas and colours, whose float arithmetic returns new values
 * and leaves its operands alone.
 */
#pragma once
#include <cmath>

namespace dw::engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float length() const { return std::hypot(x, y); }
    Vec2 normalized() const {
        float l = length();
        // A zero vector has no direction and stays zero, which avoids a division by 0.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

/// Moves `from` towards `to` by at most `maxStep`, never past it.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 delta = to - from;
    float d = delta.length();
    // The test for 0 matters when maxStep is negative. From (0,0,0) to (3,4,0) with maxStep 2, d
    // is 5 and the result is (1.2, 1.6, 0).
    if (d <= maxStep || d == 0.0f) return to;
    return from + delta * (maxStep / d);
}

/// A rectangle in canvas pixels (origin top-left, y down).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Left and top edges are inside, right and bottom ones are not; a width or height of 0
    // contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;
};

}  // namespace dw::engine
