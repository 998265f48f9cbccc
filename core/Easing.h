#pragma once

// The one interpolation curve of the system, for animations and for the stat
// tables alike: the value at step t of n between a and b, with a sine bulge of
// weight k (0 a straight line, 100 leaves a at twice the linear speed and
// arrives at b with none, -100 the opposite; larger weights overshoot and are
// held to the range between a and b). Before step 0 gives a, from step n on b,
// so n of 0 or less never divides.
int ease(int a, int b, int n, int t, int k = 0);
