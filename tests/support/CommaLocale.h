#pragma once
// The C library's numbers under a real decimal-comma locale for one test.
// ScopedNumericLocale sets LC_NUMERIC to de_DE.UTF-8 or fr_FR.UTF-8 and puts
// "C" back at its end. A machine without the locale installed gets it built
// with localedef into a temporary folder named by LOCPATH, so the tests need
// neither root nor an installed locale.

#include <string>

namespace testsupport {

// The decimal-comma locales the tests run under.
inline constexpr const char *CommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};

// Makes the locale reachable (installed, or built into LOCPATH); false when
// it cannot be had.
bool haveCommaLocale(const std::string &name);

class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const std::string &name);
    ~ScopedNumericLocale();
    ScopedNumericLocale(const ScopedNumericLocale &) = delete;
    ScopedNumericLocale &operator=(const ScopedNumericLocale &) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace testsupport
