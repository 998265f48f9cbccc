#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The results' exchange sort: neighbours swap only when the first ranks
// strictly after the second, so equal keys keep their order.
template <class T, class After> void exchangeSort(std::vector<T>& rows, After after) {
    const size_t n = rows.size();
    for (size_t pass = 0; pass + 1 < n; ++pass) {
        for (size_t j = 0; j + 1 < n - pass; ++j) {
            if (after(rows[j], rows[j + 1])) {
                std::swap(rows[j], rows[j + 1]);
            }
        }
    }
}

// Rows by the int value at index, smallest first.
inline void sortByValue(std::vector<std::vector<int>>& rows, size_t index) {
    exchangeSort(rows, [index](const std::vector<int>& a, const std::vector<int>& b) {
        return a.at(index) > b.at(index);
    });
}
