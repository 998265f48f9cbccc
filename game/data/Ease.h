#pragma once

// The interpolation the data tables use for costs, gains and outcome bands:
// a before step 0, b from step n on, else a + (b - a) * (p + sin(p * 180 deg)
// * k / 314.159) with p = t / n in single precision, truncated toward zero
// and kept between a and b. With k 0 it is the linear a + (b - a) * t / n.
// It never divides by n unless 0 <= t < n.
int ease(int a, int b, int n, int t, int k = 0);
