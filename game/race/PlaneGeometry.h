#pragma once

#include "core/NumArray.h"
#include "core/Vector3D.h"

// Plane geometry in single-precision floats, for the course graph and the
// racers. Two point forms sit side by side: plain (x, y) pairs, and ground
// points, Vector3D values of which only x and z are read (results have y 0).
// Angles are degrees. Nothing here keeps state except the one shared result
// of projectOntoLine.

// Closed rectangles (x, y, w, h): true when they overlap or touch. The sums
// wrap as 32-bit integers.
bool rectIntersects(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
// The same test; false as soon as a comparison meets a NaN.
bool rectIntersects(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);

// The bounding boxes of segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4)
// overlap or touch; a NaN never rejects.
bool boundsOverlap(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
bool boundsOverlap(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d);
// Neither segment has both end points of the other strictly on one side of
// its line.
bool segmentsStraddle(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
bool segmentsStraddle(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d);
// boundsOverlap, then segmentsStraddle: touching and collinear overlapping
// segments intersect.
bool segmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
bool segmentsIntersect(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d);

// (p1 - p0) . (p2 - p0).
float dotFrom(float x0, float y0, float x1, float y1, float x2, float y2);
float dot(float ax, float ay, float bx, float by);
// Newton's iteration in double precision from 1.0; cubeRoot(0) is a tiny
// positive number, not 0. Callers pass values of 0 or more.
float cubeRoot(float a);
float triangleArea(float x0, float y0, float x1, float y1, float x2, float y2);
// 1 when p0, p1, p2 turn counter-clockwise (y growing upward), -1 clockwise,
// 0 for collinear points and NaN.
int orientation(float x0, float y0, float x1, float y1, float x2, float y2);
// From direction a to direction b, 0 to 360; (1, 0) to (0, 1) is 90. A
// cosine outside [-1, 1] or a zero vector makes acosDeg throw.
float angleBetween(float ax, float ay, float bx, float by);

// Where the line through (x1, y1), (x2, y2) meets the line through (x3, y3),
// (x4, y4), as (x, 0, y). Throws the plain text "ArithmeticException" when a
// coordinate comes out NaN (coinciding lines, a line of two equal points, two
// lines parallel to one axis); other parallel lines give an infinite
// coordinate.
Vector3D lineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
Vector3D lineIntersection(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d);
// The foot of the perpendicular from p on the line through a and b (not
// clamped to the segment), in one shared vector that the next call
// overwrites; null when a and b are the same point.
const Vector3D* projectOntoLine(const Vector3D& a, const Vector3D& b, const Vector3D& p);

// The direction of (x, y) measured from +y toward +x, in [0, 360), from the
// table arctangent; (0, 0) gives 0.
float angleOf(float x, float y);
// The angular distance of two directions; 0 to 180 for directions in
// [0, 360).
float angleDistance(float a, float b);

// Centre x, centre y and radius in out (made and handed to addStatic when
// null). which 0 is the excircle opposite the third vertex, 1 the first, 2
// the second; any other value gives the incircle.
NumArray<float>* getExcircle(float x1, float y1, float x2, float y2, float x3, float y3, int which,
                             NumArray<float>* out);
NumArray<float>* getIncircle(float x1, float y1, float x2, float y2, float x3, float y3,
                             NumArray<float>* out = nullptr);
