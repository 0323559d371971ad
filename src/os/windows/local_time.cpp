/*
 * Splits a time into local calendar fields with Microsoft's localtime_s, result first.
 */
#include "os/local_time.h"

namespace pekorin {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

}  // namespace pekorin
