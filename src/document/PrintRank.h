#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The order in which a cover's pictures are drawn, from their stacking numbers (`Order`),
// as the print-out always did: the first pair of neighbours whose left number is larger
// and not negative changes places, then the scan starts again, until nothing moves. Not a
// plain sort: a negative number never moves up past its neighbour. The print-out and the
// screen's stacking both follow it, so that paper and screen agree.
template <typename T, typename RankOf>
void SortByPrintRank(std::vector<T> &list, RankOf rankOf)
{
    // At most 51 entries.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const auto a = rankOf(list[i]);
            const auto b = rankOf(list[i + 1]);
            if (a > b && a >= 0) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
                break;
            }
        }
    }
}
