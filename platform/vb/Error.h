#pragma once
// Run-time errors of the text and number functions, with their classic numbers.

#include <stdexcept>
#include <string>
#include <utility>

namespace vb {

class Error : public std::runtime_error {
public:
    Error(int number, const std::string &text, std::string source = {})
        : std::runtime_error(text), number_(number), source_(std::move(source))
    {}
    int number() const { return number_; }
    // The procedure that raised the error ("" when it names none).
    const std::string &source() const { return source_; }

private:
    int number_;
    std::string source_;
};

inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;

} // namespace vb
