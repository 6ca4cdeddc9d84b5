// std::from_chars for float and double, which the browser build's standard library (libc++ 13) lacks;
// read into every file of that build. It takes what the standard one takes in its general format: no
// leading space, no plus sign, no hexadecimal; and it answers the same way.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

template <class F>
from_chars_result hotel_from_chars_floating(const char* first, const char* last, F& value, F (*parse)(const char*, char**)) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digitOrDot = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digitOrDot && !word) return {first, errc::invalid_argument};
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // the standard reads the "0" and stops at the x
        return {p + 1, errc{}};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const F parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return hotel_from_chars_floating<double>(first, last, value, std::strtod);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return hotel_from_chars_floating<float>(first, last, value, std::strtof);
}

}  // namespace std
#endif
