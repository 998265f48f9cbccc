#pragma once

// The value at step t of n between a and b, with a sine bulge of weight k:
// 0 a straight line, 100 leaves a at twice the linear speed and arrives
// at b with none (ease-out), -100 the opposite; larger weights overshoot and
// are held to the range between a and b. Before step 0 gives a, from step n on b.
int ease(int a, int b, int n, int t, int k);
