#pragma once
// Runs part of a test under a C locale of the system, as the desktop program
// does after its locale start-up (LC_NUMERIC included), and goes back to the
// "C" locale afterwards. The decimal-comma locales are made by
// scripts/install-deps.sh; a system without them fails the test, saying so.
#include <clocale>
#include <cstring>
#include <string>

namespace tarvo::test_support {

// Locales whose decimal point is a comma (Windows names them by language and
// country).
#ifdef _WIN32
inline constexpr const char* kDecimalCommaLocales[] = {"German_Germany.1252", "French_France.1252"};
#else
inline constexpr const char* kDecimalCommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};
#endif

class ScopedCLocale {
  public:
    explicit ScopedCLocale(const std::string& name)
        : name_(name), set_(std::setlocale(LC_ALL, name.c_str()) != nullptr) {}
    ~ScopedCLocale() { std::setlocale(LC_ALL, "C"); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

    // Set, and with a decimal comma (what the tests rely on to show a fault).
    bool HasDecimalComma() const {
        return set_ && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    std::string Problem() const {
        return set_ ? "the locale " + name_ + " has no decimal comma"
                    : "the locale " + name_ +
                          " is not installed: run scripts/install-deps.sh (it generates it)";
    }

  private:
    std::string name_;
    bool set_;
};

}  // namespace tarvo::test_support
