#pragma once
// Run-time errors of the text and number functions, with their classic numbers.

#include <stdexcept>
#include <string>

namespace vb {

class Error : public std::runtime_error {
public:
    Error(int number, const std::string &text) : std::runtime_error(text), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;

} // namespace vb
