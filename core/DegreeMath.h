#pragma once

// Degree-based math in single precision. Every step is rounded to float in
// the order written; comparisons with NaN are false.

float absFloat(float x);
// (degrees * pi) / 180 with pi the float nearest to pi.
float toRadians(float degrees);
// +0.0 for either zero, else sqrtf (NaN for a negative x).
float sqrtFloat(float x);
float sinDeg(float degrees);
float cosDeg(float degrees);
// The angle 0..180 whose tangent is b/a, from a 256-entry table without
// interpolation: equal magnitudes give 44.8876953125, not 45.
float atan2Deg(float a, float b);
// Arcsine in degrees from a 91-entry sine table. Outside [-1, 1] throws the
// plain text "ArithmeticException( asin OutOfRange:" + v + " / [-1, 1]";
// NaN throws "IllegalArgumentException()".
float asinDeg(float v);
// 90 - asinDeg(v).
float acosDeg(float v);

float intBitsToFloat(int bits);
int floatToIntBits(float value);
bool isNaN(float v);
bool isNotFinite(float v);

// lo wins when lo > hi.
int clampInt(int value, int lo, int hi);
long long clampLong(long long value, long long lo, long long hi);
// A NaN value comes back NaN.
float clampFloat(float value, float lo, float hi);
int maxInt(int a, int b);
int minInt(int a, int b);
long long minLong(long long a, long long b);
// a when either is NaN.
float maxFloat(float a, float b);
float minFloat(float a, float b);
